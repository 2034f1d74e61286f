/*
 * Adapts a BinaryReader to the read and seek callbacks of the decoders, tracking its own position
 * and the file size so that reads stop at the end and seeks stay within 0 to size.
 */
#include <algorithm>
#include <cstdio>

#include "audio/WaveFiles.hpp"
#include "vxl/BinaryReader.hpp"

namespace vxl::wavefile {

FileSource::FileSource(BinaryReader& file)
    : m_file(file), m_pos(std::max<std::int64_t>(file.getPos(), 0)), m_size(static_cast<std::int64_t>(file.size())) {}

std::int64_t FileSource::read(void* buffer, std::int64_t bytes) {
  // Example: 100 bytes asked at 950 of 1000 read 50; at the end, 0.
  const std::int64_t wanted = std::min(bytes, m_size - m_pos);
  if (wanted <= 0) return 0;
  const std::int64_t got = m_file.read(buffer, wanted);
  m_pos += got;
  return got;
}

std::int64_t FileSource::seek(std::int64_t offset, int whence) {
  std::int64_t base = 0;
  if (whence == SEEK_CUR) base = m_pos;
  else if (whence == SEEK_END) base = m_size;
  else if (whence != SEEK_SET) return -1;
  // Beyond the end is refused as well: no decoder here needs a hole after the file.
  if (offset > m_size - base || base + offset < 0) return -1;
  if (m_file.setPos(base + offset) != base + offset) return -1;
  m_pos = base + offset;
  return m_pos;
}

}  // namespace vxl::wavefile
