// vxl::Sound: the game's handle on a sound of the sound component.
#include "audio/Sound.hpp"
#include "core/VoxilEngine.hpp"
#include "vxl/Sound.hpp"

namespace vxl {
namespace {

// Null while no engine runs: then every sound is the null sound and does nothing.
IVoxilSound* Component() { return VoxilEngine::GetSound(); }

// Gives id 0 when no engine runs, so the resource then holds the null sound and every call on it
// does nothing.
std::uint32_t Create(Wave wave) {
  IVoxilSound* sound = Component();
  return sound ? sound->create(std::move(wave)) : 0;
}

}  // namespace

// Without an engine there is nothing to release, so the id is dropped silently.
void SoundTag::Release(std::uint32_t id) {
  if (IVoxilSound* sound = Component()) sound->release(id);
}

// The loop is set only after the resource holds its id, because setLoop works on id().
Sound::Sound(const Wave& wave, std::optional<LoopRange> loop) : Resource(Create(wave)) {
  if (loop) setLoop(true, loop->begin, loop->end);
}

// The loaded wave is moved into the sound, never copied.
Sound::Sound(const String& path, std::optional<LoopRange> loop) : Resource(Create(Wave::load(path))) {
  if (loop) setLoop(true, loop->begin, loop->end);
}

bool Sound::play() const {
  IVoxilSound* sound = Component();
  return sound && sound->play(id());
}

void Sound::pause() const {
  if (IVoxilSound* sound = Component()) sound->pause(id());
}

// Pausing and then rewinding to frame 0 makes the next play() start from the beginning, not from
// where the sound stopped.
void Sound::stop() const {
  if (IVoxilSound* sound = Component()) {
    sound->pause(id());
    sound->setPosSample(id(), 0);
  }
}

bool Sound::isPlaying() const {
  IVoxilSound* sound = Component();
  return sound && sound->isPlaying(id());
}

// Reads without an engine give neutral values: position 0, speed and volumes 1.0, no loop.
std::uint64_t Sound::posSample() const {
  IVoxilSound* sound = Component();
  return sound ? sound->posSample(id()) : 0;
}

void Sound::setPosSample(std::uint64_t frame) const {
  if (IVoxilSound* sound = Component()) sound->setPosSample(id(), frame);
}

std::size_t Sound::lengthSample() const {
  IVoxilSound* sound = Component();
  return sound ? sound->lengthSample(id()) : 0;
}

void Sound::setSpeed(double speed) const {
  if (IVoxilSound* sound = Component()) sound->setSpeed(id(), speed);
}

double Sound::speed() const {
  IVoxilSound* sound = Component();
  return sound ? sound->speed(id()) : 1.0;
}

void Sound::setVolume(double left, double right) const {
  if (IVoxilSound* sound = Component()) sound->setVolume(id(), left, right);
}

double Sound::volumeLeft() const {
  IVoxilSound* sound = Component();
  return sound ? sound->volume(id()).first : 1.0;
}

double Sound::volumeRight() const {
  IVoxilSound* sound = Component();
  return sound ? sound->volume(id()).second : 1.0;
}

// Fills in the loop range before passing it on. Turning the loop off clears the range to 0..0. On
// id 0 the range is the whole length. An end of 0 means the end of the sound: setLoop(true, 1000,
// 0) on a sound of 48000 frames loops 1000..48000.
void Sound::setLoop(bool loop, std::uint32_t begin, std::uint32_t end) const {
  IVoxilSound* sound = Component();
  // Without an engine the call returns before lengthSample(), which would give 0 anyway.
  if (!sound) return;
  if (!loop) {
    begin = end = 0;
  } else if (id() == 0) {
    begin = 0;
    end = static_cast<std::uint32_t>(lengthSample());
  } else if (end == 0) {
    end = static_cast<std::uint32_t>(lengthSample());
  }
  sound->setLoop(id(), loop, begin, end);
}

bool Sound::isLoop() const {
  IVoxilSound* sound = Component();
  return sound && sound->isLoop(id());
}

std::uint32_t Sound::loopBegin() const {
  IVoxilSound* sound = Component();
  return sound ? sound->loopRange(id()).first : 0;
}

std::uint32_t Sound::loopEnd() const {
  IVoxilSound* sound = Component();
  return sound ? sound->loopRange(id()).second : 0;
}

Wave Sound::wave() const {
  IVoxilSound* sound = Component();
  return sound ? sound->wave(id()) : Wave();
}

// Returns false when no engine runs; otherwise the component's own result for a new overlapping
// copy at these volumes.
bool Sound::playMulti(double left, double right) const {
  IVoxilSound* sound = Component();
  return sound && sound->playMulti(id(), left, right);
}

void Sound::pauseMulti() const {
  if (IVoxilSound* sound = Component()) sound->pauseMulti(id());
}

void Sound::resumeMulti() const {
  if (IVoxilSound* sound = Component()) sound->resumeMulti(id());
}

void Sound::stopMulti() const {
  if (IVoxilSound* sound = Component()) sound->stopMulti(id());
}

namespace Audio {

// Ignored without an engine, and MasterVolume() then reports 1.0.
void SetMasterVolume(double volume) {
  if (IVoxilSound* sound = Component()) sound->setMasterVolume(volume);
}

double MasterVolume() {
  IVoxilSound* sound = Component();
  return sound ? sound->masterVolume() : 1.0;
}

}  // namespace Audio
}  // namespace vxl
