#pragma once
// A scratch file of this fuzzing process: the readers under test read real files.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace vxl::fuzz {

inline const std::string& ScratchPath() {
  static const std::string path = [] {
    std::string name = "/tmp/vxl-fuzz-XXXXXX";
    const int fd = mkstemp(name.data());
    if (fd < 0) std::abort();
    close(fd);
    std::atexit([] { unlink(ScratchPath().c_str()); });
    return name;
  }();
  return path;
}

inline void WriteScratch(const std::uint8_t* data, std::size_t size) {
  std::FILE* file = std::fopen(ScratchPath().c_str(), "wb");
  if (!file) std::abort();
  if (size && std::fwrite(data, 1, size, file) != size) std::abort();
  std::fclose(file);
}

}  // namespace vxl::fuzz
