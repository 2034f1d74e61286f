#pragma once
// Sounds as the game holds them: a wave handed to the sound component, played on a voice of
// its own, plus up to 20 overlapping one-shot copies (playMulti).
#include <cstddef>
#include <cstdint>
#include <optional>

#include "vxl/Resource.hpp"
#include "vxl/String.hpp"
#include "vxl/Wave.hpp"

namespace vxl {

/// Frees a sound when its last handle goes.
struct SoundTag {
  static void Release(std::uint32_t id);  ///< frees sound `id`
};

/// Frames [begin, end) repeated while a sound loops.
struct LoopRange {
  std::uint32_t begin = 0;  ///< the first frame repeated
  std::uint32_t end = 0;  ///< 0: to the end of the wave
};

/// Sounds, like every resource, are made inside Main or code it calls: one made while the engine
/// is not running is the null sound, and a line on standard error says so.
///
/// Id 0 is the null sound, one second of 440 Hz, which every failed creation returns. It plays,
/// but settings made through one null sound are ignored, so that no sound changes another.
class Sound : public Resource<SoundTag> {
 public:
  Sound() = default;  ///< the null sound
  /// The wave's samples, ready to play; looping over `loop` when one is given.
  explicit Sound(const Wave& wave, std::optional<LoopRange> loop = std::nullopt);
  /// A sound file read as Wave(path) reads it; the null sound when it cannot be read.
  explicit Sound(const String& path, std::optional<LoopRange> loop = std::nullopt);

  bool play() const;   ///< from the start after the end, else where it stopped
  void pause() const;  ///< keeps the position
  void stop() const;   ///< pauses and goes back to the start: the next play() starts from there
  bool isPlaying() const;  ///< playing now (not paused, stopped or at its end)

  std::uint64_t posSample() const;  ///< the frame playing now
  void setPosSample(std::uint64_t frame) const;  ///< moves to that frame (ignored past a loop's end)
  std::size_t lengthSample() const;  ///< the wave's length in frames

  void setSpeed(double speed) const;  ///< frequency ratio, 1/1024 ... 2 (the null sound stays at 1)
  double speed() const;  ///< the frequency ratio set last
  void setVolume(double volume) const { setVolume(volume, volume); }  ///< both channels, clamped to 0 ... 1
  void setVolume(double left, double right) const;  ///< each clamped to 0 ... 1
  double volumeLeft() const;   ///< 0 ... 1
  double volumeRight() const;  ///< 0 ... 1

  /// Stops the sound at its start. end 0 means the end of the wave.
  void setLoop(bool loop, std::uint32_t begin = 0, std::uint32_t end = 0) const;
  bool isLoop() const;  ///< looping is on
  std::uint32_t loopBegin() const;  ///< the first frame of the loop
  std::uint32_t loopEnd() const;    ///< the frame after the loop's last

  Wave wave() const;  ///< a copy of the samples it plays

  /// One more overlapping copy from the start; the oldest of 20 is cut off.
  bool playMulti(double volume = 1.0) const { return playMulti(volume, volume); }
  /// The same, with a volume per channel.
  bool playMulti(double left, double right) const;
  void pauseMulti() const;   ///< pauses every overlapping copy
  void resumeMulti() const;  ///< resumes the paused copies
  void stopMulti() const;    ///< ends every overlapping copy
};

namespace Audio {
void SetMasterVolume(double volume);  ///< every sound's volume is multiplied by it; clamped to 0 ... 1
double MasterVolume();  ///< the master volume now, 0 ... 1
}  // namespace Audio

}  // namespace vxl
