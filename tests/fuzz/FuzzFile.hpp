#pragma once
// A scratch file of this fuzzing process: the readers under test read real files.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace vxl::fuzz {

// The name lives in static storage that no destructor touches: the exit handler that removes
// the file runs after the destructors of function-local objects made before it was registered.
inline const char* ScratchPath() {
  static char name[] = "/tmp/vxl-fuzz-XXXXXX";
  static const bool made = [] {
    const int fd = mkstemp(name);
    if (fd < 0) std::abort();
    close(fd);
    std::atexit([] { unlink(name); });
    return true;
  }();
  (void)made;
  return name;
}

inline void WriteScratch(const std::uint8_t* data, std::size_t size) {
  std::FILE* file = std::fopen(ScratchPath(), "wb");
  if (!file) std::abort();
  if (size && std::fwrite(data, 1, size, file) != size) std::abort();
  std::fclose(file);
}

}  // namespace vxl::fuzz
