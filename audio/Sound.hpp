#pragma once
// Sound playback on the platform's mixer (slot 24): every sound owns a copy of its wave, a main
// voice that plays, pauses, loops and seeks, and up to 20 extra voices for overlapping
// one-shot copies.
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <utility>

#include "core/Handle.hpp"
#include "platform/Audio.hpp"
#include "vxl/Wave.hpp"

namespace vxl {

class IVoxilSound {
 public:
  virtual ~IVoxilSound() = default;
  virtual bool init() = 0;
  // Takes the wave by value: a caller that is done with its wave moves it in, uncopied.
  virtual std::uint32_t create(Wave wave) = 0;
  virtual void release(std::uint32_t id) = 0;
  virtual bool play(std::uint32_t id) = 0;
  virtual void pause(std::uint32_t id) = 0;
  virtual bool isPlaying(std::uint32_t id) = 0;
  virtual void setLoop(std::uint32_t id, bool loop, std::uint32_t begin, std::uint32_t end) = 0;
  virtual void setPosSample(std::uint32_t id, std::uint64_t frame) = 0;
  virtual std::uint64_t posSample(std::uint32_t id) = 0;
  virtual void setVolume(std::uint32_t id, double left, double right) = 0;
  virtual std::pair<double, double> volume(std::uint32_t id) = 0;
  virtual void setSpeed(std::uint32_t id, double speed) = 0;
  virtual double speed(std::uint32_t id) = 0;
  virtual std::pair<double, double> speedRange(std::uint32_t id) = 0;
  virtual Wave wave(std::uint32_t id) = 0;
  virtual bool isLoop(std::uint32_t id) = 0;
  virtual std::pair<std::uint32_t, std::uint32_t> loopRange(std::uint32_t id) = 0;
  virtual bool playMulti(std::uint32_t id, double left, double right) = 0;
  virtual void pauseMulti(std::uint32_t id) = 0;
  virtual void resumeMulti(std::uint32_t id) = 0;
  virtual void stopMulti(std::uint32_t id) = 0;
  virtual void setMasterVolume(double volume) = 0;
  virtual double masterVolume() = 0;
  // The number of frames of the sound's wave, without copying it.
  virtual std::size_t lengthSample(std::uint32_t id) = 0;
  // Copies up to `count` frames of the sound's wave from `first` on; the number copied.
  virtual std::size_t copyFrames(std::uint32_t id, std::uint64_t first, std::uint32_t* out, std::size_t count) = 0;
  virtual std::uint32_t sampleRate(std::uint32_t id) = 0;
  // Mixes what `fill` writes into the output, from now until removeStream; 0 when the mixer
  // cannot (the null mixer, a refusing library). The fill runs on the mixer's thread.
  virtual std::uint32_t addStream(std::uint32_t sampleRate, platform::StreamFill fill) = 0;
  virtual void removeStream(std::uint32_t stream) = 0;
};

// One platform voice and its settings.
struct SoundVoice {
  std::unique_ptr<platform::Voice> voice;
  // Corrections to the voice's played-frame count, so that a seek sets the position.
  std::uint64_t addCount = 0;
  std::uint64_t subCount = 0;
  double volumeLeft = 1.0;
  double volumeRight = 1.0;
  double speed = 1.0;
  double minSpeed = 1.0 / 1024;
  double maxSpeed = 2.0;
  bool started = false;  // started and not stopped since
};

struct FAudioSound {
  static constexpr std::size_t kMaxExtraVoices = 20;

  Wave wave;
  SoundVoice main;
  std::deque<SoundVoice> extra;  // oldest first
  bool valid = false;
  bool loop = false;
  std::uint32_t loopBegin = 0;
  std::uint32_t loopEnd = 0;
};

// Where a voice that has played `played` frames is in its wave.
std::uint64_t FoldPosition(std::uint64_t played, bool loop, std::uint32_t loopBegin, std::uint32_t loopEnd,
                           std::size_t length);
// The loop range setLoop stores for a wave of `length` frames.
std::pair<std::uint32_t, std::uint32_t> ClampLoopRange(std::uint32_t begin, std::uint32_t end, std::size_t length);

class CSoundFAudio final : public IVoxilSound {
 public:
  CSoundFAudio();
  ~CSoundFAudio() override;
  CSoundFAudio(const CSoundFAudio&) = delete;
  CSoundFAudio& operator=(const CSoundFAudio&) = delete;

  bool init() override;
  std::uint32_t create(Wave wave) override;
  void release(std::uint32_t id) override;
  bool play(std::uint32_t id) override;
  void pause(std::uint32_t id) override;
  bool isPlaying(std::uint32_t id) override;
  void setLoop(std::uint32_t id, bool loop, std::uint32_t begin, std::uint32_t end) override;
  void setPosSample(std::uint32_t id, std::uint64_t frame) override;
  std::uint64_t posSample(std::uint32_t id) override;
  void setVolume(std::uint32_t id, double left, double right) override;
  std::pair<double, double> volume(std::uint32_t id) override;
  void setSpeed(std::uint32_t id, double speed) override;
  double speed(std::uint32_t id) override;
  std::pair<double, double> speedRange(std::uint32_t id) override;
  Wave wave(std::uint32_t id) override;
  bool isLoop(std::uint32_t id) override;
  std::pair<std::uint32_t, std::uint32_t> loopRange(std::uint32_t id) override;
  bool playMulti(std::uint32_t id, double left, double right) override;
  void pauseMulti(std::uint32_t id) override;
  void resumeMulti(std::uint32_t id) override;
  void stopMulti(std::uint32_t id) override;
  void setMasterVolume(double volume) override;
  double masterVolume() override;
  std::size_t lengthSample(std::uint32_t id) override;
  std::size_t copyFrames(std::uint32_t id, std::uint64_t first, std::uint32_t* out, std::size_t count) override;
  std::uint32_t sampleRate(std::uint32_t id) override;
  std::uint32_t addStream(std::uint32_t sampleRate, platform::StreamFill fill) override;
  void removeStream(std::uint32_t stream) override;

  // The extra voices of `id` still playing or paused (finished ones are dropped first).
  std::size_t extraVoiceCount(std::uint32_t id);
  // The mixer in use; null before init.
  const platform::Audio* mixer() const { return m_audio.get(); }

 private:
  bool openMixer();
  std::shared_ptr<FAudioSound> makeSound(Wave wave, double maxSpeed);
  std::shared_ptr<FAudioSound> find(std::uint32_t id) const { return m_sounds.get(id); }
  static bool changesAllowed(std::uint32_t id) { return id != 0; }

  // Declared first so that the sounds, whose voices belong to the mixer, go before it.
  std::unique_ptr<platform::Audio> m_audio;
  HandleTable<FAudioSound> m_sounds{u"Sound"};
  // After the mixer too: streams are voices of it.
  std::map<std::uint32_t, std::unique_ptr<platform::Stream>> m_streams;
  std::uint32_t m_lastStream = 0;
  double m_masterVolume = 1.0;
};

std::unique_ptr<IVoxilSound> CreateSound();

}  // namespace vxl
