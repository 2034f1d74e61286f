#pragma once
// Tempo, pitch and rate changes of waves through SoundTouch's plain-function library, loaded at
// start-up (slot 8).
#include <cstdint>
#include <memory>

#include "vxl/Wave.hpp"

namespace vxl {

class IVoxilWave {
 public:
  virtual ~IVoxilWave() = default;
  virtual bool init() = 0;
  // sampleRate: the rate of the result (0: the wave's own); tempo 0.1 ... 100 (1: unchanged);
  // quick trades quality for speed. Pitches beyond +-60 semitones, or a tempo and pitch whose
  // stretch (tempo / 2^(semitones / 12)) leaves 1/32 ... 100, are logged and give an empty wave.
  virtual Wave changeTempo(const Wave& wave, std::uint32_t sampleRate, double tempo,
                           double pitchSemitones, bool quick) = 0;
};

class CWave final : public IVoxilWave {
 public:
  // The library as the system installs it (SoundTouch's "SoundTouchDLL" interface).
  static constexpr const char* kLibrary = "libSoundTouchDll.so.1";

  CWave();
  ~CWave() override;
  CWave(const CWave&) = delete;
  CWave& operator=(const CWave&) = delete;

  bool init() override;
  Wave changeTempo(const Wave& wave, std::uint32_t sampleRate, double tempo, double pitchSemitones,
                   bool quick) override;

  // For tests: init() with another library name.
  bool initFrom(const char* library);

  struct SoundTouch;  // the library's functions

 private:
  std::unique_ptr<SoundTouch> m_soundTouch;
};

std::unique_ptr<IVoxilWave> CreateWave();

}  // namespace vxl
