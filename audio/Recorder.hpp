#pragma once
// Audio recording (slot 19): opens the platform's capture for microphones.
#include <cstdint>
#include <memory>

#include "platform/AudioCapture.hpp"

namespace vxl {

class IVoxilRecorder {
 public:
  virtual ~IVoxilRecorder() = default;
  virtual bool init() = 0;
  // Null, with a log line naming the reason, when there is no input.
  virtual std::unique_ptr<platform::AudioCapture> open(std::uint32_t sampleRate, platform::CaptureSink sink) = 0;
};

class CRecorder final : public IVoxilRecorder {
 public:
  bool init() override { return true; }
  std::unique_ptr<platform::AudioCapture> open(std::uint32_t sampleRate, platform::CaptureSink sink) override;
};

std::unique_ptr<IVoxilRecorder> CreateRecorder();

}  // namespace vxl
