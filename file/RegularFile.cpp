#include "file/RegularFile.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "file/Paths.hpp"
#include "vxl/Log.hpp"

namespace vxl {
namespace {

enum class Opened { Regular, Missing, NotRegular };

// O_NONBLOCK only for the open itself: it is what keeps a FIFO without a writer from waiting.
Opened OpenForReading(const std::filesystem::path& path, int& fd) {
  fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return errno == EISDIR ? Opened::NotRegular : Opened::Missing;
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    fd = -1;
    return Opened::NotRegular;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return Opened::Regular;
}

}  // namespace

int OpenRegularFile(const std::filesystem::path& path) {
  int fd = -1;
  OpenForReading(path, fd);
  return fd;
}

int OpenRegularFileLogged(const String& path) {
  int fd = -1;
  if (OpenForReading(ToPath(path), fd) == Opened::NotRegular)
    Log(LogLevel::Fail, u"\"" + path + u"\" は通常のファイルではないため読み込めません。");
  return fd;
}

bool RegularFileStream::open(const String& path) { return adopt(OpenRegularFileLogged(path)); }

bool RegularFileStream::open(const std::filesystem::path& path) { return adopt(OpenRegularFile(path)); }

bool RegularFileStream::adopt(int fd) {
  close();
  if (fd < 0) return false;
  m_buffer = std::make_unique<__gnu_cxx::stdio_filebuf<char>>(fd, std::ios::in | std::ios::binary);
  rdbuf(m_buffer.get());  // also clears the state
  return true;
}

void RegularFileStream::close() {
  rdbuf(nullptr);  // sets badbit, as a closed std::ifstream fails every read
  m_buffer.reset();  // closes the descriptor
}

}  // namespace vxl
