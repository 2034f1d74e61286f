#pragma once
// Where glyph bitmaps go in an atlas. Pure bookkeeping (no rasteriser, no texture), so that the
// glyph cache can also ask it what would happen without touching either.
#include <cstdint>
#include <optional>
#include <vector>

#include "vxl/Geometry.hpp"

namespace vxl {

// Rows one cell high, filled left to right, boxes three columns apart. A glyph's ink hangs from
// its baseline, so a box may start below its row's top or above it, and reach into the next
// row's cell: a row is taken only when the whole box and the whole cell lie inside the atlas,
// and a box goes down a row while it would reach up into ink placed before it.
class ShelfPacker {
 public:
  ShelfPacker() = default;
  ShelfPacker(std::int32_t width, std::int32_t height, std::int32_t rowHeight);

  // Where a box of w x h goes, or nothing when no row of the atlas has room for it (a full
  // atlas, or a box wider than it). `top`: the box's top below its row's top. `padding`:
  // columns right of the box that must lie inside the atlas too (the upload reads them).
  // `bottom`: rows end above it; the atlas's height when larger.
  std::optional<Rect> place(std::int32_t w, std::int32_t h, std::int32_t top = 0, std::int32_t padding = 0,
                            std::int32_t bottom = INT32_MAX);

  // More rows below; every box placed stays where it is.
  void grow(std::int32_t height) { m_height = height > m_height ? height : m_height; }

  std::int32_t width() const { return m_width; }
  std::int32_t height() const { return m_height; }
  // The top of the row being filled.
  std::int32_t rowTop() const { return m_rowTop; }

 private:
  std::int32_t m_width = 0;
  std::int32_t m_height = 0;
  std::int32_t m_rowHeight = 1;
  std::int32_t m_rowTop = 0;
  std::int32_t m_next = 0;  // one past the last box's right edge plus one; 0 at a row's start
  std::vector<std::int32_t> m_floor;  // by column: the lowest bottom of the boxes placed there
};

}  // namespace vxl
