#include "font/ShelfPacker.hpp"

#include <algorithm>

namespace vxl {

ShelfPacker::ShelfPacker(std::int32_t width, std::int32_t height, std::int32_t rowHeight)
    : m_width(std::max(width, 0)),
      m_height(std::max(height, 0)),
      m_rowHeight(std::max(rowHeight, 1)),
      m_floor(static_cast<std::size_t>(m_width), 0) {}

std::optional<Rect> ShelfPacker::place(std::int32_t w, std::int32_t h, std::int32_t top, std::int32_t padding,
                                       std::int32_t bottom) {
  if (w < 0 || h < 0 || padding < 0 || std::int64_t{w} + padding > m_width) return std::nullopt;
  bottom = std::min(bottom, m_height);
  // Sixty-four bits: a row index times the row height must not wrap on the way to "full".
  std::int64_t x = m_next == 0 ? 0 : std::int64_t{m_next} + 2, row = m_rowTop;
  if (x + w + padding > m_width) {
    x = 0;
    row += m_rowHeight;
  }
  // Down a row at a time (at the left edge) while the box would start above the atlas or reach
  // into ink placed before: a descender of the row above, say.
  for (;;) {
    const auto first = m_floor.begin() + x;
    const std::int64_t floor = w == 0 ? 0 : *std::max_element(first, first + w);
    if (row + top >= floor) break;
    const std::int64_t rows = std::max<std::int64_t>((floor - top - row + m_rowHeight - 1) / m_rowHeight, 1);
    row += rows * m_rowHeight;
    x = 0;
    if (row > bottom) return std::nullopt;
  }
  if (row + m_rowHeight > bottom || row + top + h > bottom) return std::nullopt;
  m_rowTop = static_cast<std::int32_t>(row);
  m_next = static_cast<std::int32_t>(x + w + 1);
  const auto first = m_floor.begin() + x;
  const auto boxBottom = static_cast<std::int32_t>(row + top + h);
  std::for_each(first, first + w, [boxBottom](std::int32_t& f) { f = std::max(f, boxBottom); });
  return Rect{static_cast<std::int32_t>(x), static_cast<std::int32_t>(row + top), w, h};
}

}  // namespace vxl
