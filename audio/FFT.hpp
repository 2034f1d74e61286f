#pragma once
// Spectra on FFTW (slot 11). The plan is made once, at start-up; FFTW's planner is not
// thread-safe, so plans are made under a lock, while transforms with a plan made are.
#include <cstdint>
#include <memory>
#include <mutex>

#include "vxl/FFT.hpp"

namespace vxl {

class IVoxilFFT {
 public:
  virtual ~IVoxilFFT() = default;
  virtual bool init() = 0;
  // `mono`: kWindowFrames samples in -1 ... 1.
  virtual FFTResult analyze(const float* mono, std::uint32_t sampleRate) = 0;
};

// Usable without the engine as well (FFT::Analyze of a wave needs none).
class SpectrumAnalyzer {
 public:
  SpectrumAnalyzer();
  ~SpectrumAnalyzer();
  SpectrumAnalyzer(const SpectrumAnalyzer&) = delete;
  SpectrumAnalyzer& operator=(const SpectrumAnalyzer&) = delete;
  FFTResult analyze(const float* mono, std::uint32_t sampleRate);

 private:
  struct Plan;
  std::unique_ptr<Plan> m_plan;
  std::mutex m_lock;  // one window and plan per analyzer
};

class CFFT final : public IVoxilFFT {
 public:
  bool init() override;
  FFTResult analyze(const float* mono, std::uint32_t sampleRate) override;

 private:
  std::unique_ptr<SpectrumAnalyzer> m_analyzer;
};

std::unique_ptr<IVoxilFFT> CreateFFT();

}  // namespace vxl
