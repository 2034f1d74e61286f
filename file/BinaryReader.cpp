/*
 * BinaryReader is a handle that shares one CBinaryReader through shared_ptr, so copies read the
 * same stream and position. open first closes any earlier file. It logs a failure, or else records
 * the full path and the file's size. Position calls return -1 and reads return 0 or nothing while
 * closed. read(size) never asks for more bytes than remain from the current position.
 */
#include "vxl/BinaryReader.hpp"

#include <algorithm>

#include "file/Paths.hpp"
#include "file/RegularFile.hpp"
#include "vxl/FileSystem.hpp"
#include "vxl/Log.hpp"

namespace vxl {

class BinaryReader::CBinaryReader {
 public:
  // The stream is closed when the last handle sharing this object goes away.
  ~CBinaryReader() { close(); }
  bool open(const String& path);
  void close();

  RegularFileStream stream;
  // Measured once at open, so later growth of the file is not seen.
  std::uint64_t size = 0;
  String fullPath;
  bool opened = false;
};

bool BinaryReader::CBinaryReader::open(const String& path) {
  close();
  opened = stream.open(path);
  // On failure, close has already cleared size and path, so the reader reports as closed and
  // empty.
  if (!opened) {
    Log(LogLevel::Fail, u"BinaryReader \"" + path + u"\" のオープンに失敗しました。");
    return false;
  }
  fullPath = FileSystem::FullPath(path);
  size = FileSystem::FileSize(fullPath);
  return true;
}

void BinaryReader::CBinaryReader::close() {
  if (!opened) return;
  stream.close();
  size = 0;
  fullPath.clear();
  opened = false;
}

BinaryReader::BinaryReader() : m_impl(std::make_shared<CBinaryReader>()) {}

BinaryReader::BinaryReader(const String& path) : BinaryReader() { open(path); }

bool BinaryReader::open(const String& path) { return m_impl->open(path); }

bool BinaryReader::isOpened() const { return m_impl->opened; }

void BinaryReader::close() { m_impl->close(); }

std::uint64_t BinaryReader::size() const { return m_impl->size; }

std::int64_t BinaryReader::getPos() const {
  if (!m_impl->opened) return -1;
  return static_cast<std::int64_t>(m_impl->stream.tellg());
}

std::int64_t BinaryReader::setPos(std::int64_t pos) {
  if (!m_impl->opened) return -1;
  m_impl->stream.seekg(pos);
  return getPos();
}

std::int64_t BinaryReader::read(void* destination, std::int64_t size) {
  if (!m_impl->opened || size <= 0) return 0;
  m_impl->stream.read(static_cast<char*>(destination), size);
  // gcount is the number of bytes actually read, which is fewer than asked at the end of the file.
  return m_impl->stream.gcount();
}

std::vector<std::uint8_t> BinaryReader::read(std::int64_t size) {
  const std::int64_t pos = getPos();
  if (pos < 0) return {};
  const auto left = static_cast<std::int64_t>(m_impl->size) - pos;
  // For example, with size 100, position 90 and a request of 50, 10 bytes are allotted. A negative
  // request allots 0.
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(std::clamp<std::int64_t>(left, 0, std::max<std::int64_t>(size, 0))));
  // Shrinks to the count actually read, so the vector never holds unread bytes.
  bytes.resize(static_cast<std::size_t>(read(bytes.data(), static_cast<std::int64_t>(bytes.size()))));
  return bytes;
}

std::vector<std::uint8_t> BinaryReader::readAll() {
  // Reads from the current position, not the start. With size 100 at position 40, it returns 60
  // bytes.
  return read(static_cast<std::int64_t>(m_impl->size));
}

String BinaryReader::path() const { return m_impl->fullPath; }

}  // namespace vxl
