/*
 * Computes magnitude spectra of one window of mono samples with FFTW. Each SpectrumAnalyzer owns a
 * Plan holding the FFTW buffers, a Hann window and an amplitude gain, and serializes its
 * transforms with its own mutex. FFT::Analyze turns a wave or a playing sound into such a window
 * and hands it to the engine's analyzer or a static fallback.
 */
#include "audio/FFT.hpp"

#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

#include "audio/Sound.hpp"
#include "core/VoxilEngine.hpp"
#include "vxl/Sound.hpp"
#include "vxl/Wave.hpp"

namespace vxl {
namespace {

constexpr std::size_t kN = FFT::kWindowFrames;
// Bins 0 to kN/2−1: the Nyquist bin that the real transform also yields is left out.
constexpr std::size_t kBands = kN / 2;

// FFTW's planner keeps global state: every plan of the process is made under this lock.
std::mutex& PlannerLock() {
  static std::mutex lock;
  return lock;
}

}  // namespace

struct SpectrumAnalyzer::Plan {
  float* in = nullptr;
  fftwf_complex* out = nullptr;
  fftwf_plan plan = nullptr;
  std::vector<float> window;
  float gain = 0;  // turns a magnitude into the amplitude of the sine that gives it

  Plan() {
    const std::lock_guard lock(PlannerLock());
    in = fftwf_alloc_real(kN);
    out = fftwf_alloc_complex(kN / 2 + 1);
    // Estimated, not measured: measuring takes seconds at start-up and changes the results
    // from run to run.
    if (in && out) plan = fftwf_plan_dft_r2c_1d(static_cast<int>(kN), in, out, FFTW_ESTIMATE);
    window.resize(kN);
    double sum = 0;
    for (std::size_t i = 0; i < kN; ++i) {
      // Hann window: 0 at the first sample, 1 at the middle, tapering the edges.
      window[i] = static_cast<float>(0.5 - 0.5 * std::cos(2 * std::numbers::pi * i / kN));
      sum += window[i];
    }
    // A sine of amplitude A peaks at magnitude A·sum/2, so multiplying by 2/sum gives A back.
    gain = static_cast<float>(2.0 / sum);
  }
  ~Plan() {
    const std::lock_guard lock(PlannerLock());
    if (plan) fftwf_destroy_plan(plan);
    fftwf_free(in);
    fftwf_free(out);
  }
  Plan(const Plan&) = delete;
  Plan& operator=(const Plan&) = delete;
};

SpectrumAnalyzer::SpectrumAnalyzer() : m_plan(std::make_unique<Plan>()) {}
SpectrumAnalyzer::~SpectrumAnalyzer() = default;

FFTResult SpectrumAnalyzer::analyze(const float* mono, std::uint32_t sampleRate) {
  FFTResult result;
  result.sampleRate = sampleRate;
  result.resolution = static_cast<double>(sampleRate) / kN;
  // Filled before the lock, so a missing plan returns a zero spectrum of the right size.
  result.buffer.assign(kBands, 0.0f);
  const std::lock_guard lock(m_lock);
  Plan& p = *m_plan;
  if (!p.plan) return result;
  for (std::size_t i = 0; i < kN; ++i) p.in[i] = mono[i] * p.window[i];
  fftwf_execute(p.plan);
  for (std::size_t k = 0; k < kBands; ++k)
    result.buffer[k] = std::hypot(p.out[k][0], p.out[k][1]) * (k == 0 ? p.gain / 2 : p.gain);
  return result;
}

bool CFFT::init() {
  m_analyzer = std::make_unique<SpectrumAnalyzer>();
  return true;
}

FFTResult CFFT::analyze(const float* mono, std::uint32_t sampleRate) {
  if (!m_analyzer) m_analyzer = std::make_unique<SpectrumAnalyzer>();
  return m_analyzer->analyze(mono, sampleRate);
}

std::unique_ptr<IVoxilFFT> CreateFFT() { return std::make_unique<CFFT>(); }

namespace {

// The engine's analyzer while it runs, one of this process's own otherwise.
FFTResult AnalyzeMono(const std::vector<float>& mono, std::uint32_t sampleRate) {
  if (IVoxilFFT* fft = VoxilEngine::GetFFT()) return fft->analyze(mono.data(), sampleRate);
  // Built at the first call made without an engine and kept for the process.
  static SpectrumAnalyzer analyzer;
  return analyzer.analyze(mono.data(), sampleRate);
}

std::vector<float> Mono(const std::uint32_t* frames, std::size_t count) {
  std::vector<float> mono(kN, 0.0f);
  for (std::size_t i = 0; i < std::min(count, kN); ++i)
    mono[i] = (Wave::Left(frames[i]) + Wave::Right(frames[i])) / 65536.0f;
  return mono;
}

}  // namespace

namespace FFT {

FFTResult Analyze(const Wave& wave, std::size_t posSample) {
  // Example: length 1000 and posSample 900 give 100 frames, with the rest of a longer window zero;
  // a position at or past the end gives a silent window.
  const std::size_t count = posSample < wave.length() ? std::min(kN, wave.length() - posSample) : 0;
  return AnalyzeMono(Mono(wave.samples.data() + (count ? posSample : 0), count), wave.sampleRate());
}

FFTResult Analyze(const Sound& sound) {
  IVoxilSound* component = VoxilEngine::GetSound();
  std::vector<std::uint32_t> frames(kN, 0);
  std::size_t count = 0;
  std::uint32_t rate = 44100;
  // Without an engine, or for sound id 0, a silent window at 44100 Hz is analyzed.
  if (component && sound.id() != 0) {
    count = component->copyFrames(sound.id(), sound.posSample(), frames.data(), kN);
    rate = component->sampleRate(sound.id());
  }
  return AnalyzeMono(Mono(frames.data(), count), rate);
}

}  // namespace FFT
}  // namespace vxl
