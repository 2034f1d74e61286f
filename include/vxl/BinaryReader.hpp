#pragma once
// Reads a file as raw bytes with random access. Copies share one open file.
#include <cstdint>
#include <memory>
#include <vector>

#include "vxl/String.hpp"

namespace vxl {

/// A file read as raw bytes, with random access. Copies share one open file.
class BinaryReader {
 public:
  class CBinaryReader;

  BinaryReader();  ///< no file open
  explicit BinaryReader(const String& path);  ///< opens the file as open() does
  bool open(const String& path);  ///< logs a level-1 line when the file cannot be opened
  bool isOpened() const;  ///< a file is open
  void close();  ///< closes the file for every copy

  std::uint64_t size() const;          ///< measured when opened; 0 while closed
  /// Position. A read that ran into the end leaves the stream failed until the next open:
  /// getPos then answers -1 and setPos no longer moves.
  std::int64_t getPos() const;
  std::int64_t setPos(std::int64_t pos);  ///< the position after the seek

  /// Reading from the current position; each returns what it could read.
  std::int64_t read(void* destination, std::int64_t size);
  std::vector<std::uint8_t> read(std::int64_t size);  ///< at most size - position bytes
  std::vector<std::uint8_t> readAll();                ///< from the position to the end

  String path() const;  ///< full path; empty while closed

 private:
  std::shared_ptr<CBinaryReader> m_impl;
};

}  // namespace vxl
