#pragma once
// The file formats of waves, one per file: WavFile.cpp and OggFile.cpp.
#include <functional>
#include <string>

#include "vxl/String.hpp"
#include "vxl/Wave.hpp"

namespace vxl {
class BinaryReader;

namespace wavefile {

// From the start of an opened file; an empty wave when it is not a readable WAV file.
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
