#pragma once
// Recording from the system's default input (a microphone) into a wave.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "vxl/Wave.hpp"

namespace vxl {

/// Records the default input as 16-bit stereo at 11025, 22050 or 44100 Hz. The recording is
/// kept whole, up to kMaxSeconds; frames after that are dropped and recording ends. Without an
/// input device start() logs the reason and returns false, and the wave stays empty.
///
///   Microphone mic(44100);
///   mic.start();
///   ...                       // frames go on arriving while the game runs
///   mic.stop();
///   Sound(mic.getWave()).play();
class Microphone {
 public:
  static constexpr std::size_t kMaxSeconds = 600;  ///< the longest recording kept

  /// `sampleRate`: 11025, 22050 or 44100; any other is logged and the nearest of them is taken.
  explicit Microphone(std::uint32_t sampleRate = 44100);
  ~Microphone();  ///< stops and closes the device
  Microphone(Microphone&&) noexcept;             ///< takes the other's device and recording
  Microphone& operator=(Microphone&&) noexcept;  ///< stops this one's device first
  Microphone(const Microphone&) = delete;
  Microphone& operator=(const Microphone&) = delete;

  /// Opens the device when needed and starts a new recording (the last one is dropped). False,
  /// with a log line, when there is no input.
  bool start();
  void stop();  ///< ends the recording; its frames stay until the next start()
  bool isRecording() const;  ///< started, not stopped, and not at kMaxSeconds
  std::size_t posSample() const;  ///< frames recorded so far
  std::uint32_t sampleRate() const;  ///< 11025, 22050 or 44100
  Wave getWave() const;  ///< a copy of the frames recorded so far, at sampleRate()

 private:
  struct Impl;
  std::unique_ptr<Impl> m_impl;
};

}  // namespace vxl
