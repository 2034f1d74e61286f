#pragma once
// MIDI output (slot 13): a FluidSynth synthesizer, started at the first call, rendered on the
// mixer's thread through a stream of the sound component.
#include <cstdint>
#include <memory>

#include "vxl/String.hpp"

namespace vxl {

class IVoxilSound;

class IVoxilMidi {
 public:
  virtual ~IVoxilMidi() = default;
  virtual bool noteOn(std::uint8_t channel, std::uint8_t note, std::uint8_t velocity) = 0;
  virtual void noteOff(std::uint8_t channel, std::uint8_t note) = 0;
  virtual void programChange(std::uint8_t channel, std::uint8_t program) = 0;
  virtual bool playFile(const String& path) = 0;
  virtual void stop() = 0;
  virtual bool isPlaying() = 0;
};

class CMidi final : public IVoxilMidi {
 public:
  // The General MIDI sound fonts looked for, best first.
  static constexpr const char* kSoundFonts[] = {"/usr/share/sounds/sf2/FluidR3_GM.sf2",
                                                "/usr/share/sounds/sf2/default-GM.sf2",
                                                "/usr/share/sounds/sf2/TimGM6mb.sf2"};
  static constexpr std::uint32_t kSampleRate = 44100;

  // `sound`: the component to mix into; null: the engine's.
  explicit CMidi(IVoxilSound* sound = nullptr);
  ~CMidi() override;
  CMidi(const CMidi&) = delete;
  CMidi& operator=(const CMidi&) = delete;

  bool noteOn(std::uint8_t channel, std::uint8_t note, std::uint8_t velocity) override;
  void noteOff(std::uint8_t channel, std::uint8_t note) override;
  void programChange(std::uint8_t channel, std::uint8_t program) override;
  bool playFile(const String& path) override;
  void stop() override;
  bool isPlaying() override;

  // Shared with the mixer's stream, which may outlive this component at shutdown.
  struct Synth;

 private:
  Synth* started();

  IVoxilSound* m_sound;
  std::shared_ptr<Synth> m_synth;
  bool m_tried = false;  // a failed start is logged once, not retried at every note
};

std::unique_ptr<IVoxilMidi> CreateMidi();

}  // namespace vxl
