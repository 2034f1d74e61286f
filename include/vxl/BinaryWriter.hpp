#pragma once
// Writes raw bytes to a file, creating missing directories first. Copies share one open file.
#include <cstdint>
#include <memory>

#include "vxl/String.hpp"
#include "vxl/TextEncoding.hpp"

namespace vxl {

/// A file written as raw bytes; missing directories are created first. Copies share one open
/// file.
class BinaryWriter {
 public:
  class CBinaryWriter;

  BinaryWriter();  ///< no file open
  BinaryWriter(const String& path, OpenMode mode = OpenMode::Trunc);  ///< opens the file as open() does
  bool open(const String& path, OpenMode mode = OpenMode::Trunc);  ///< logs a level-1 line on failure
  bool isOpened() const;  ///< a file is open
  void close();  ///< the bytes are on disk afterwards

  /// Returns `size` when the bytes were accepted, 0 when the writer is closed or the file failed.
  std::int64_t write(const void* source, std::int64_t size);

  String path() const;  ///< full path; empty while closed

 private:
  std::shared_ptr<CBinaryWriter> m_impl;
};

}  // namespace vxl
