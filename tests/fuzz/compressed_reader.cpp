// Loads any bytes as a compressed sound file: MP3 through libmpg123 and AAC, WMA, FLAC and Opus
// through FFmpeg. The first byte picks the file's extension (which decides the reader where the
// bytes do not); the rest is the file. Whatever is read must be a wave the engine can hold.
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "vxl/Wave.hpp"

namespace {

constexpr std::array<const char*, 6> kExtensions = {"mp3", "m4a", "aac", "wma", "flac", "opus"};

// One real file per extension, removed when the run ends; the names are kept in plain arrays,
// which outlive every exit handler.
const std::string& PathFor(std::size_t which) {
  static char names[kExtensions.size()][64];
  static std::array<std::string, kExtensions.size()> paths = [] {
    std::array<std::string, kExtensions.size()> made;
    for (std::size_t i = 0; i < kExtensions.size(); ++i) {
      std::snprintf(names[i], sizeof names[i], "/tmp/voxil-fuzz-media-%d.%s", static_cast<int>(getpid()),
                    kExtensions[i]);
      made[i] = names[i];
    }
    std::atexit([] {
      for (auto& name : names) unlink(name);
    });
    return made;
  }();
  return paths[which];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::string& path = PathFor(data[0] % kExtensions.size());
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data + 1),
                                                                 static_cast<std::streamsize>(size - 1));
  const vxl::Wave wave = vxl::Wave::load(vxl::Utf8ToString(path));
  if (wave.sampleRate() < vxl::Wave::kMinSampleRate || wave.sampleRate() > vxl::Wave::kMaxSampleRate) std::abort();
  if (wave.length() > (std::size_t{1} << 28)) std::abort();
  return 0;
}
