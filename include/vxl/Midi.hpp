#pragma once
// MIDI output: notes and MIDI files played by the engine's General MIDI synthesizer and mixed
// into its sound output.
#include <cstdint>

#include "vxl/String.hpp"

namespace vxl {

/// The engine's General MIDI synthesizer (FluidSynth with the system's General MIDI sound
/// font), mixed into the sound output like any sound. It starts at the first call; without a
/// sound font, or outside Main, every call logs once and does nothing. Channels 0 ... 15 (9 is
/// the drum kit), notes, velocities and programs 0 ... 127; a call with a value outside is
/// logged and ignored.
namespace Midi {

/// Starts `note` (60 is middle C, 69 the A of 440 Hz) on `channel`. False when ignored.
bool NoteOn(std::uint8_t channel, std::uint8_t note, std::uint8_t velocity = 100);
/// Releases the note; it fades as its instrument does.
void NoteOff(std::uint8_t channel, std::uint8_t note);
/// The channel's instrument from now on, by General MIDI number (0 piano, 40 violin, 73 flute).
void ProgramChange(std::uint8_t channel, std::uint8_t program);
/// Plays a standard MIDI file (.mid) from its start, in place of the one playing. False, with a
/// log line, when it cannot be read (missing, not a MIDI file, larger than 16 MiB).
bool PlayFile(const String& path);
/// Ends the file and silences every note.
void Stop();
/// A file is playing and has not reached its end.
bool IsPlaying();

}  // namespace Midi
}  // namespace vxl
