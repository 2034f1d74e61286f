// Loads any bytes as a wave file (the first bytes pick WAV or Ogg Vorbis). A WAV file cannot
// yield more frames than it has bytes, and what was read must come back unchanged through a
// saved WAV file.
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "FuzzFile.hpp"
#include "vxl/Wave.hpp"

namespace {

const vxl::String& SavedPath() {
  static const vxl::String path = [] {
    std::atexit([] { unlink((vxl::fuzz::ScratchPath() + ".wav").c_str()); });
    return vxl::Utf8ToString(vxl::fuzz::ScratchPath() + ".wav");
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
