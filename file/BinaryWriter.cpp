/*
 * BinaryWriter writes raw bytes through a std::ofstream in binary mode. Copies of a handle share
 * one CBinaryWriter. open closes any earlier file and creates missing parent directories. It then
 * either appends or truncates, and records the full path only on success. write reports either the
 * whole size or 0.
 */
#include "vxl/BinaryWriter.hpp"

#include <fstream>

#include "file/Paths.hpp"
#include "vxl/FileSystem.hpp"
#include "vxl/Log.hpp"

namespace vxl {

class BinaryWriter::CBinaryWriter {
 public:
  ~CBinaryWriter() { close(); }
  bool open(const String& path, OpenMode mode);
  void close();

  std::ofstream stream;
  String fullPath;
  bool opened = false;
};

bool BinaryWriter::CBinaryWriter::open(const String& path, OpenMode mode) {
  close();
  const String full = FileSystem::FullPath(path);
  const String parent = FileSystem::ParentPath(full);
  if (!FileSystem::Exists(parent)) FileSystem::CreateDirectories(parent);
  stream.open(ToPath(full),
              std::ios::binary | (mode == OpenMode::Append ? std::ios::app : std::ios::trunc));
  opened = stream.good();
  if (!opened) {
    // Assigning a fresh stream discards the error state, so a later open starts clean. close does
    // the same.
    stream = std::ofstream();
    Log(LogLevel::Fail, u"BinaryWriter \"" + path + u"\" のオープンに失敗しました。");
    return false;
  }
  fullPath = full;
  return true;
}

void BinaryWriter::CBinaryWriter::close() {
  if (!opened) return;
  stream.close();
  stream = std::ofstream();
  fullPath.clear();
  opened = false;
}

BinaryWriter::BinaryWriter() : m_impl(std::make_shared<CBinaryWriter>()) {}

BinaryWriter::BinaryWriter(const String& path, OpenMode mode) : BinaryWriter() { open(path, mode); }

bool BinaryWriter::open(const String& path, OpenMode mode) { return m_impl->open(path, mode); }

bool BinaryWriter::isOpened() const { return m_impl->opened; }

void BinaryWriter::close() { m_impl->close(); }

std::int64_t BinaryWriter::write(const void* source, std::int64_t size) {
  if (!m_impl->opened || size <= 0) return 0;
  m_impl->stream.write(static_cast<const char*>(source), size);
  // Gives no partial count: the full size if the stream is still good, 0 otherwise.
  return m_impl->stream.good() ? size : 0;
}

String BinaryWriter::path() const { return m_impl->fullPath; }

}  // namespace vxl
