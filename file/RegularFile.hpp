#pragma once
// Opening a file to read it. The file is opened without blocking and checked before any byte is
// read: a FIFO with no writer would hold the reader forever, and a device such as /dev/zero
// never ends. Only regular files are read; anything else is refused with a log line.
#include <ext/stdio_filebuf.h>

#include <cstdint>
#include <filesystem>
#include <istream>
#include <memory>

#include "vxl/String.hpp"

namespace vxl {

// A descriptor of a regular file open for reading, or -1 when the path cannot be opened or names
// something else (a folder, a FIFO, a device, a socket). Logs nothing; the caller owns the
// descriptor.
int OpenRegularFile(const std::filesystem::path& path);

// As above, with the refusal of what is not a regular file logged under `path`.
int OpenRegularFileLogged(const String& path);

// An input stream on a file opened as above; seeks like std::ifstream.
class RegularFileStream : public std::istream {
 public:
  RegularFileStream() : std::istream(nullptr) {}
  RegularFileStream(const RegularFileStream&) = delete;
  RegularFileStream& operator=(const RegularFileStream&) = delete;

  // False when the file cannot be opened or is not a regular file (then logged).
  bool open(const String& path);
  // The same, logging nothing: for a caller that reports the failure in its own words.
  bool open(const std::filesystem::path& path);
  void close();
  bool is_open() const { return m_buffer != nullptr; }

 private:
  bool adopt(int fd);  // reads from the descriptor from now on; false for -1

  std::unique_ptr<__gnu_cxx::stdio_filebuf<char>> m_buffer;
};

}  // namespace vxl
