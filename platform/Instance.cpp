// One name per program in the abstract socket namespace: the kernel frees it when the process
// ends, however it ends, so a crashed first instance never blocks a later one.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <functional>

#include "platform/Video.hpp"

namespace vxl::platform {

bool ClaimInstance(const std::string& name) {
  static int held = -1;
  if (held >= 0) return true;
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return true;  // nothing to compare with; treat as the only instance
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // A hash keeps long paths within the address size; the leading NUL selects the abstract
  // namespace.
  const std::string key = "voxil-window-class-" + std::to_string(std::hash<std::string>{}(name));
  std::memcpy(address.sun_path + 1, key.data(), key.size());
  const socklen_t length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + key.size());
  if (bind(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0) {
    close(fd);
    return false;
  }
  held = fd;  // kept open for the life of the process
  return true;
}

}  // namespace vxl::platform
