#pragma once
// The audio mixer, as a narrow table of operations. `AudioFAudio.cpp` implements it on FAudio
// (which plays through SDL2 audio); `AudioNull.cpp` is the mixer chosen when no device at all can
// be opened, where every operation does nothing.
//
// The mixer is opened on the start-up thread and used from the main thread afterwards; the
// library mixes on a thread of its own, and no engine code runs there.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace vxl::platform {

// One buffer handed to a voice. The voice reads `data` while it plays: the owner keeps it
// unchanged until the voice is destroyed or flushed.
struct VoiceBuffer {
  const void* data = nullptr;
  std::uint32_t bytes = 0;      // frames x 4
  std::uint32_t playBegin = 0;  // frames
  std::uint32_t loopBegin = 0;  // frames
  std::uint32_t loopLength = 0; // 0 together with loopCount 0: no loop
  std::uint32_t loopCount = 0;  // 255: endless
};

struct VoiceState {
  std::uint32_t buffersQueued = 0;  // 0 once the voice has played its buffer to the end
  std::uint64_t samplesPlayed = 0;  // frames since the voice was made or last reached an end
};

// A source voice: 16-bit stereo PCM at one sample rate, sent to the mastering voice.
class Voice {
 public:
  virtual ~Voice() = default;
  virtual bool start() = 0;
  virtual bool stop() = 0;   // keeps the position
  virtual bool flush() = 0;  // drops the queued buffers (of a stopped voice: all of them)
  virtual bool submit(const VoiceBuffer& buffer) = 0;
  virtual VoiceState state() = 0;
  virtual bool setChannelVolumes(float left, float right) = 0;
  virtual bool setFrequencyRatio(float ratio) = 0;
};

// Writes `count` frames of 16-bit stereo (left first) into `frames`. Called on the mixer's own
// thread, a few milliseconds ahead of the output: it must not block, nor touch engine state
// that is not its own.
using StreamFill = std::function<void(std::int16_t* frames, std::uint32_t count)>;

// A voice that plays what its fill function writes, from its creation until it is destroyed.
// Once the destructor returns, the fill function is not called again.
class Stream {
 public:
  virtual ~Stream() = default;
};

class Audio {
 public:
  virtual ~Audio() = default;
  virtual const char* name() const = 0;         // "FAudio" or "null"
  virtual std::string deviceName() const = 0;   // UTF-8, as the system names the output
  virtual std::uint32_t deviceSampleRate() const = 0;  // 0 for the null mixer
  virtual std::uint32_t deviceChannels() const = 0;
  // Null when the library refuses; `maxFrequencyRatio` bounds later setFrequencyRatio calls.
  virtual std::unique_ptr<Voice> createVoice(std::uint32_t sampleRate, float maxFrequencyRatio) = 0;
  virtual bool setMasterVolume(float volume) = 0;
  // Null when the library refuses, and from the null mixer, which plays nothing.
  virtual std::unique_ptr<Stream> createStream(std::uint32_t sampleRate, StreamFill fill) = 0;
};

// Which step of opening FAudio failed.
enum class AudioFailure : std::uint8_t { None, Engine, MasteringVoice, DeviceDetails };

struct AudioOpening {
  std::unique_ptr<Audio> audio;  // null on failure
  AudioFailure failure = AudioFailure::None;
};

// FAudio on SDL's audio driver. `silentDriver` forces SDL's "dummy" driver for this opening
// (the fallback when the system's output cannot be opened); otherwise SDL picks the driver,
// honouring SDL_AUDIODRIVER.
AudioOpening OpenFAudio(bool silentDriver);
std::unique_ptr<Audio> CreateNullAudio();

}  // namespace vxl::platform
