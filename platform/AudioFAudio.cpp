// The mixer on FAudio, which opens its output through SDL2 audio.
#include <FAudio.h>
#include <SDL.h>

#include <array>
#include <cstdint>
#include <vector>

#include "platform/Audio.hpp"

namespace vxl::platform {
namespace {

// What every voice plays: 16-bit stereo frames at the sound's own rate.
FAudioWaveFormatEx StereoPcm16(std::uint32_t sampleRate) {
  FAudioWaveFormatEx format{};
  format.wFormatTag = FAUDIO_FORMAT_PCM;
  format.nChannels = 2;
  format.nSamplesPerSec = sampleRate;
  format.nAvgBytesPerSec = sampleRate * 4;
  format.nBlockAlign = 4;
  format.wBitsPerSample = 16;
  return format;
}

class FAudioVoice final : public Voice {
 public:
  explicit FAudioVoice(FAudioSourceVoice* voice) : m_voice(voice) {}
  ~FAudioVoice() override { FAudioVoice_DestroyVoice(m_voice); }
  FAudioVoice(const FAudioVoice&) = delete;
  FAudioVoice& operator=(const FAudioVoice&) = delete;

  bool start() override { return FAudioSourceVoice_Start(m_voice, 0, FAUDIO_COMMIT_NOW) == 0; }
  bool stop() override { return FAudioSourceVoice_Stop(m_voice, 0, FAUDIO_COMMIT_NOW) == 0; }
  bool flush() override { return FAudioSourceVoice_FlushSourceBuffers(m_voice) == 0; }

  bool submit(const VoiceBuffer& in) override {
    FAudioBuffer buffer{};
    buffer.Flags = FAUDIO_END_OF_STREAM;
    buffer.AudioBytes = in.bytes;
    buffer.pAudioData = static_cast<const std::uint8_t*>(in.data);
    buffer.PlayBegin = in.playBegin;
    buffer.PlayLength = 0;
    buffer.LoopBegin = in.loopBegin;
    buffer.LoopLength = in.loopLength;
    buffer.LoopCount = in.loopCount;
    return FAudioSourceVoice_SubmitSourceBuffer(m_voice, &buffer, nullptr) == 0;
  }

  VoiceState state() override {
    FAudioVoiceState s{};
    FAudioSourceVoice_GetState(m_voice, &s, 0);
    return {s.BuffersQueued, s.SamplesPlayed};
  }

  bool setChannelVolumes(float left, float right) override {
    const float volumes[2] = {left, right};
    return FAudioVoice_SetChannelVolumes(m_voice, 2, volumes, FAUDIO_COMMIT_NOW) == 0;
  }

  bool setFrequencyRatio(float ratio) override {
    return FAudioSourceVoice_SetFrequencyRatio(m_voice, ratio, FAUDIO_COMMIT_NOW) == 0;
  }

 private:
  FAudioSourceVoice* m_voice;
};

// A source voice kept fed from its own callback: at the start of each processing pass the
// buffers that have played are filled again and queued behind the others, so that the voice
// never runs dry while the fill keeps up. Feeding at the pass start (not at a buffer's end)
// takes FAudio's locks in the order of its own mixing.
class FAudioStream final : public Stream {
 public:
  static constexpr std::uint32_t kBufferFrames = 512;  // 11.6 ms at 44100 Hz
  static constexpr std::size_t kBuffers = 3;

  explicit FAudioStream(StreamFill fill) : m_fill(std::move(fill)) {
    m_callback.base.OnVoiceProcessingPassStart = &PassStarts;
    for (auto& buffer : m_buffers) buffer.assign(kBufferFrames * 2, 0);
  }
  ~FAudioStream() override {
    // Returns once the mixer has left the voice: no callback runs after this.
    if (m_voice) FAudioVoice_DestroyVoice(m_voice);
  }
  FAudioStream(const FAudioStream&) = delete;
  FAudioStream& operator=(const FAudioStream&) = delete;

  bool open(FAudio* engine, std::uint32_t sampleRate) {
    FAudioWaveFormatEx format = StereoPcm16(sampleRate);
    if (FAudio_CreateSourceVoice(engine, &m_voice, &format, 0, 1.0f, &m_callback.base, nullptr, nullptr) != 0 ||
        !m_voice) {
      m_voice = nullptr;
      return false;
    }
    // The first pass fills every buffer.
    return FAudioSourceVoice_Start(m_voice, 0, FAUDIO_COMMIT_NOW) == 0;
  }

 private:
  // FAudio hands the callback its own struct back: the stream is found from it.
  struct Callback {
    FAudioVoiceCallback base{};
    FAudioStream* owner = nullptr;
  };

  static void PassStarts(FAudioVoiceCallback* callback, std::uint32_t) {
    reinterpret_cast<Callback*>(callback)->owner->refill();
  }

  void refill() {
    FAudioVoiceState state{};
    FAudioSourceVoice_GetState(m_voice, &state, FAUDIO_VOICE_NOSAMPLESPLAYED);
    for (std::uint32_t queued = state.BuffersQueued; queued < kBuffers; ++queued) {
      std::vector<std::int16_t>& data = m_buffers[m_next];
      m_next = (m_next + 1) % kBuffers;
      m_fill(data.data(), kBufferFrames);
      FAudioBuffer buffer{};
      buffer.AudioBytes = kBufferFrames * 4;
      buffer.pAudioData = reinterpret_cast<const std::uint8_t*>(data.data());
      FAudioSourceVoice_SubmitSourceBuffer(m_voice, &buffer, nullptr);
    }
  }

  StreamFill m_fill;
  Callback m_callback{{}, this};
  std::array<std::vector<std::int16_t>, kBuffers> m_buffers;
  std::size_t m_next = 0;  // the buffer filled next: the oldest, which has played
  FAudioSourceVoice* m_voice = nullptr;
};

class FAudioMixer final : public Audio {
 public:
  FAudioMixer(FAudio* engine, FAudioMasteringVoice* master, std::string device)
      : m_engine(engine), m_master(master), m_deviceName(std::move(device)) {
    FAudioVoiceDetails details{};
    FAudioVoice_GetVoiceDetails(m_master, &details);
    m_rate = details.InputSampleRate;
    m_channels = details.InputChannels;
  }
  // Every voice made here is gone by now: their owners release them first.
  ~FAudioMixer() override {
    FAudioVoice_DestroyVoice(m_master);
    FAudio_Release(m_engine);
  }
  FAudioMixer(const FAudioMixer&) = delete;
  FAudioMixer& operator=(const FAudioMixer&) = delete;

  const char* name() const override { return "FAudio"; }
  std::string deviceName() const override { return m_deviceName; }
  std::uint32_t deviceSampleRate() const override { return m_rate; }
  std::uint32_t deviceChannels() const override { return m_channels; }

  std::unique_ptr<Voice> createVoice(std::uint32_t sampleRate, float maxFrequencyRatio) override {
    FAudioWaveFormatEx format = StereoPcm16(sampleRate);
    FAudioSourceVoice* voice = nullptr;
    if (FAudio_CreateSourceVoice(m_engine, &voice, &format, 0, maxFrequencyRatio, nullptr, nullptr,
                                 nullptr) != 0 ||
        !voice)
      return nullptr;
    return std::make_unique<FAudioVoice>(voice);
  }

  bool setMasterVolume(float volume) override {
    return FAudioVoice_SetVolume(m_master, volume, FAUDIO_COMMIT_NOW) == 0;
  }

  std::unique_ptr<Stream> createStream(std::uint32_t sampleRate, StreamFill fill) override {
    auto stream = std::make_unique<FAudioStream>(std::move(fill));
    if (!stream->open(m_engine, sampleRate)) return nullptr;
    return stream;
  }

 private:
  FAudio* m_engine;
  FAudioMasteringVoice* m_master;
  std::string m_deviceName;
  std::uint32_t m_rate = 0;
  std::uint32_t m_channels = 0;
};

std::string Narrow(const std::int16_t* wide) {
  std::size_t length = 0;
  while (length < 256 && wide[length] != 0) ++length;
  // The terminator goes through the conversion too: SDL does not end its output otherwise.
  std::u16string terminated(reinterpret_cast<const char16_t*>(wide), length);
  char* utf8 = SDL_iconv_string("UTF-8", "UTF-16LE", reinterpret_cast<const char*>(terminated.c_str()),
                                (length + 1) * 2);
  if (!utf8) return {};
  std::string text(utf8);
  SDL_free(utf8);
  return text;
}

// FAudio calls the output it opens "Default Device"; SDL knows what that really is. Drivers
// without a named default (dummy, disk) are named by the driver.
std::string RealDeviceName(const FAudioDeviceDetails& details) {
  char* name = nullptr;
  SDL_AudioSpec format{};  // asked for by SDL, not used
  if (SDL_GetDefaultAudioInfo(&name, &format, 0) == 0 && name) {
    std::string real(name);
    SDL_free(name);
    return real;
  }
  const char* driver = SDL_GetCurrentAudioDriver();
  return Narrow(details.DisplayName) + " (" + (driver ? driver : "?") + ")";
}

}  // namespace

AudioOpening OpenFAudio(bool silentDriver) {
  // The override lasts for this opening only: the subsystem is started by FAudio below and a
  // later opening asks the system again.
  if (silentDriver) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
  struct HintReset {
    bool active;
    ~HintReset() {
      if (active) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    }
  } reset{silentDriver};

  FAudio* engine = nullptr;
  if (FAudioCreate(&engine, 0, FAUDIO_DEFAULT_PROCESSOR) != 0 || !engine)
    return {nullptr, AudioFailure::Engine};
  FAudioMasteringVoice* master = nullptr;
  if (FAudio_CreateMasteringVoice(engine, &master, FAUDIO_DEFAULT_CHANNELS, FAUDIO_DEFAULT_SAMPLERATE,
                                  0, 0, nullptr) != 0 ||
      !master) {
    FAudio_Release(engine);
    return {nullptr, AudioFailure::MasteringVoice};
  }
  FAudioDeviceDetails details{};
  if (FAudio_GetDeviceDetails(engine, 0, &details) != 0) {
    FAudioVoice_DestroyVoice(master);
    FAudio_Release(engine);
    return {nullptr, AudioFailure::DeviceDetails};
  }
  return {std::make_unique<FAudioMixer>(engine, master, RealDeviceName(details)), AudioFailure::None};
}

}  // namespace vxl::platform
