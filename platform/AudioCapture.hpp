#pragma once
// Sound from the system's default input (a microphone), through SDL's audio capture. The
// device is opened and driven from the main thread; the captured frames arrive on SDL's audio
// thread, in the sink.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace vxl::platform {

// 16-bit stereo frames (left in the low half), `count` of them. Must not block.
using CaptureSink = std::function<void(const std::uint32_t* frames, std::size_t count)>;

class AudioCapture {
 public:
  virtual ~AudioCapture() = default;  // closes the device: the sink is not called afterwards
  virtual void start() = 0;
  virtual void stop() = 0;
};

struct CaptureOpening {
  std::unique_ptr<AudioCapture> capture;  // null when no input could be opened
  std::string error;                      // the system's reason then
};

// The default input at `sampleRate` (converted by SDL when the device runs at another), paused.
CaptureOpening OpenAudioCapture(std::uint32_t sampleRate, CaptureSink sink);

}  // namespace vxl::platform
