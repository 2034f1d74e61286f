#pragma once
// The file formats of waves, one per file: WavFile.cpp and OggFile.cpp.
#include <cstddef>
#include <functional>
#include <string>

#include "vxl/String.hpp"
#include "vxl/Wave.hpp"

namespace vxl {
class BinaryReader;

namespace wavefile {

// The longest wave a file may give: 1 GiB of 16-bit stereo. Files far smaller can stand for
// more (silence compresses some thousand times in Ogg), and a WAV's samples are read whole.
inline constexpr std::size_t kMaxFileFrames = std::size_t{1} << 28;
// The log line of a file past that length.
void LogTooLong(const String& path);

// From the start of an opened file; an empty wave when it is not a readable WAV file, logged
// when it is longer than kMaxFileFrames.
Wave ReadWav(BinaryReader& file);
// An empty wave when the file is not a readable Ogg Vorbis stream of one or two channels.
Wave ReadOgg(const String& path);

bool WriteWav(const Wave& wave, const String& path);
bool WriteOgg(const Wave& wave, const String& path);

// Writes through `write` into a new file beside `path` and moves it over `path` only when every
// byte reached the disk, so that a failed save leaves neither a partial file nor a damaged old
// one. `write` returns false when a write failed.
bool WriteFileWhole(const String& path, const std::function<bool(std::FILE*)>& write);

}  // namespace wavefile
}  // namespace vxl
