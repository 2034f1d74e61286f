#pragma once
// Compressed sound files made by the system's ffmpeg for a test, and the reference decoders'
// view of them (mpg123 and ffmpeg writing 16-bit WAV).
#include <filesystem>
#include <string>

namespace vxl::test {

// Runs a command line (made of the test's own fixed words); true when it exits with 0.
bool Run(const std::string& command);

// Encodes `seconds` of a 1 kHz tone left and a 600 Hz tone right (amplitude 0.8) (`channels` 1: the 1 kHz tone
// alone) at `rate` with ffmpeg's `codec` into `path`. False when ffmpeg failed.
bool EncodeTones(const std::filesystem::path& path, const std::string& codec, int rate, int channels,
                 double seconds);

// The reference decoding as a 16-bit WAV file beside `path`, in the stream's own channels:
// mpg123 for MP3, ffmpeg for the rest. Empty when the decoder failed.
std::filesystem::path ReferenceWav(const std::filesystem::path& path);

}  // namespace vxl::test
