#pragma once
// The file a fuzz target hands to a reader that only opens paths: an anonymous in-memory file
// (memfd), reached through its /proc/self/fd path. Nothing touches the disk, so an input costs a
// truncate and a write, and nothing is left behind when the process ends, however it ends.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace vxl::fuzz {

inline int ScratchFd() {
  static const int fd = [] {
    const int made = memfd_create("vxl-fuzz", MFD_CLOEXEC);
    if (made < 0) std::abort();
    return made;
  }();
  return fd;
}

inline const char* ScratchPath() {
  static const std::string path = "/proc/self/fd/" + std::to_string(ScratchFd());
  return path.c_str();
}

inline void WriteScratch(const std::uint8_t* data, std::size_t size) {
  const int fd = ScratchFd();
  if (ftruncate(fd, 0) != 0) std::abort();
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = pwrite(fd, data + done, size - done, static_cast<off_t>(done));
    if (n <= 0) std::abort();
    done += static_cast<std::size_t>(n);
  }
}

}  // namespace vxl::fuzz
