// Loads any bytes as a wave file (the first bytes pick WAV or Ogg Vorbis). A WAV file cannot
// yield more frames than it has bytes, and what was read must come back unchanged through a
// saved WAV file.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "FuzzFile.hpp"
#include "vxl/Wave.hpp"

namespace {

// Where a wave that was read is saved and read back: a real file, since saving writes a
// temporary file beside it and renames it. Removed when the run ends; the name is kept in a
// plain array, which outlives every exit handler.
const vxl::String& SavedPath() {
  static char name[64];
  static const vxl::String path = [] {
    std::snprintf(name, sizeof name, "/tmp/voxil-fuzz-wave-%d.wav", static_cast<int>(getpid()));
    std::atexit([] { unlink(name); });
    return vxl::Utf8ToString(name);
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vxl::fuzz::WriteScratch(data, size);
  const vxl::Wave wave = vxl::Wave::load(vxl::Utf8ToString(vxl::fuzz::ScratchPath()));
  if (wave.sampleRate() < vxl::Wave::kMinSampleRate || wave.sampleRate() > vxl::Wave::kMaxSampleRate) std::abort();
  const bool riff = size >= 4 && std::string(reinterpret_cast<const char*>(data), 4) == "RIFF";
  if (riff && wave.length() > size) std::abort();
  if (wave.isEmpty() || wave.length() > (1u << 16)) return 0;
  if (!wave.save(SavedPath(), 1)) std::abort();
  const vxl::Wave back = vxl::Wave::load(SavedPath());
  if (back.samples != wave.samples || back.sampleRate() != wave.sampleRate()) std::abort();
  return 0;
}
