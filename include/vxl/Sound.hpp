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

struct SoundTag {
  static void Release(std::uint32_t id);
};

/// Frames [begin, end) repeated while a sound loops.
struct LoopRange {
  std::uint32_t begin = 0;
  std::uint32_t end = 0;  ///< 0: to the end of the wave
};

/// Sounds, like every resource, are made inside Main or code it calls: one made while the engine
/// is not running is the null sound, and a line on standard error says so.
///
/// Id 0 is the null sound, one second of 440 Hz, which every failed creation returns. It plays,
/// but settings made through one null sound are ignored, so that no sound changes another.
class Sound : public Resource<SoundTag> {
 public:
  Sound() = default;
  explicit Sound(const Wave& wave, std::optional<LoopRange> loop = std::nullopt);
  explicit Sound(const String& path, std::optional<LoopRange> loop = std::nullopt);

  bool play() const;   ///< from the start after the end, else where it stopped
  void pause() const;  ///< keeps the position
  void stop() const;   ///< pauses and goes back to the start: the next play() starts from there
  bool isPlaying() const;

  std::uint64_t posSample() const;
  void setPosSample(std::uint64_t frame) const;
  std::size_t lengthSample() const;

  void setSpeed(double speed) const;  ///< frequency ratio, 1/1024 ... 2 (the null sound stays at 1)
  double speed() const;
  void setVolume(double volume) const { setVolume(volume, volume); }
  void setVolume(double left, double right) const;  ///< each clamped to 0 ... 1
  double volumeLeft() const;
  double volumeRight() const;

  /// Stops the sound at its start. end 0 means the end of the wave.
  void setLoop(bool loop, std::uint32_t begin = 0, std::uint32_t end = 0) const;
  bool isLoop() const;
  std::uint32_t loopBegin() const;
  std::uint32_t loopEnd() const;

  Wave wave() const;

  /// One more overlapping copy from the start; the oldest of 20 is cut off.
  bool playMulti(double volume = 1.0) const { return playMulti(volume, volume); }
  bool playMulti(double left, double right) const;
  void pauseMulti() const;
  void resumeMulti() const;
  void stopMulti() const;
};

namespace Audio {
void SetMasterVolume(double volume);  ///< clamped to 0 ... 1
double MasterVolume();
}  // namespace Audio

}  // namespace vxl
