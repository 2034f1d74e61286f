// Where glyph boxes go in an atlas: pure placement, no rasteriser and no texture.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <vector>

#include "font/ShelfPacker.hpp"

namespace vxl {
namespace {

bool Overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

TEST(ShelfPacker, FillsRowsLeftToRightThreeColumnsApart) {
  ShelfPacker packer(100, 60, 20);
  EXPECT_EQ(packer.place(30, 10, 4), (Rect{0, 4, 30, 10}));
  EXPECT_EQ(packer.place(30, 18, 1), (Rect{33, 1, 30, 18}));
  // 66 + 32 + 3 padding columns pass the right edge: the next row, one row height lower.
  EXPECT_EQ(packer.place(32, 10, 0, 3), (Rect{0, 20, 32, 10}));
  EXPECT_EQ(packer.place(30, 10, 0, 3), (Rect{35, 20, 30, 10}));
  EXPECT_EQ(packer.place(30, 10, 0, 2), (Rect{68, 20, 30, 10}));  // ends at 100 with its padding
}

TEST(ShelfPacker, AFullAtlasRefusesWithoutMovingAndGrowsBelow) {
  ShelfPacker packer(100, 40, 20);
  ASSERT_TRUE(packer.place(90, 10));
  ASSERT_TRUE(packer.place(90, 10));
  // A box reaching past the last row's cell is refused, and so is any box needing a new row.
  EXPECT_FALSE(packer.place(90, 10));
  EXPECT_FALSE(packer.place(5, 25, 0));
  EXPECT_EQ(packer.rowTop(), 20);
  // A descender past the cell needs the whole box inside the atlas.
  ShelfPacker deep(100, 40, 20);
  ASSERT_TRUE(deep.place(10, 10));
  EXPECT_FALSE(deep.place(95, 22, 0));  // a new row, its box ending at 42
  EXPECT_EQ(deep.place(10, 10), (Rect{13, 0, 10, 10}));  // the refusal took no room

  // Grown, the refused box goes into the new rows; nothing placed before moves.
  packer.grow(60);
  EXPECT_EQ(packer.height(), 60);
  EXPECT_EQ(packer.place(90, 10), (Rect{0, 40, 90, 10}));
  packer.grow(50);  // never shrinks
  EXPECT_EQ(packer.height(), 60);
}

// Ink past its cell: a descender reaching into the next row pushes a tall box there down a row,
// where it would have overwritten the descender's pixels.
TEST(ShelfPacker, ABoxNeverReachesIntoInkPlacedBefore) {
  ShelfPacker packer(100, 100, 20);
  EXPECT_EQ(packer.place(40, 26, 0), (Rect{0, 0, 40, 26}));  // reaches 6 rows into the next row
  EXPECT_EQ(packer.place(40, 10, 0), (Rect{43, 0, 40, 10}));
  EXPECT_EQ(packer.place(40, 10, 0), (Rect{0, 40, 40, 10}));  // not at y 20, inside the first box
  EXPECT_EQ(packer.place(40, 10, 0), (Rect{43, 40, 40, 10}));
  ShelfPacker clear(100, 100, 20);
  ASSERT_TRUE(clear.place(40, 26, 0));
  ASSERT_TRUE(clear.place(55, 10, 0));
  EXPECT_EQ(clear.place(40, 10, 8), (Rect{0, 28, 40, 10}));  // starts below the descender
}

TEST(ShelfPacker, EdgeCases) {
  // Ink above its cell in the first row: the first row low enough to hold it.
  ShelfPacker above(100, 100, 20);
  EXPECT_EQ(above.place(10, 30, -25), (Rect{0, 15, 10, 30}));
  // Wider than the atlas: never placed, however much it grows.
  ShelfPacker narrow(100, 100, 20);
  EXPECT_FALSE(narrow.place(101, 10));
  EXPECT_FALSE(narrow.place(98, 10, 0, 3));
  narrow.grow(8192);
  EXPECT_FALSE(narrow.place(101, 10));
  EXPECT_EQ(narrow.place(100, 10), (Rect{0, 0, 100, 10}));
  // A bottom above the height ends the rows there.
  ShelfPacker limited(100, 100, 20);
  EXPECT_FALSE(limited.place(10, 10, 0, 0, 10));
  EXPECT_TRUE(limited.place(10, 10, 0, 0, 20));
  // Bad sizes are refused; a row height of 0 still ends.
  EXPECT_FALSE(limited.place(-1, 10));
  ShelfPacker flat(100, 10, 0);
  for (int i = 0; i < 100 && flat.place(40, 1); ++i) {
  }
  EXPECT_FALSE(flat.place(40, 1));
}

// Random boxes until full, growing now and then: all inside, none overlapping, and the same
// calls give the same places.
TEST(ShelfPacker, BoxesNeverOverlapAndPlacesAreRepeatable) {
  std::mt19937 random(7);
  std::vector<std::array<std::int32_t, 4>> calls;
  for (int i = 0; i < 400; ++i)
    calls.push_back({static_cast<std::int32_t>(random() % 60), static_cast<std::int32_t>(random() % 40),
                     static_cast<std::int32_t>(random() % 30) - 10, static_cast<std::int32_t>(random() % 4)});
  const auto run = [&] {
    ShelfPacker packer(256, 64, 32);
    std::vector<Rect> placed;
    for (const auto& [w, h, top, padding] : calls) {
      auto box = packer.place(w, h, top, padding);
      if (!box && packer.height() < 1024) {
        packer.grow(std::min(packer.height() + packer.height() / 2, 1024));
        box = packer.place(w, h, top, padding);
      }
      if (box) placed.push_back(*box);
    }
    return placed;
  };
  const std::vector<Rect> placed = run();
  ASSERT_GT(placed.size(), 100u);
  for (std::size_t i = 0; i < placed.size(); ++i) {
    const Rect& a = placed[i];
    ASSERT_TRUE(a.x >= 0 && a.y >= 0 && a.x + a.w <= 256 && a.y + a.h <= 1024) << i;
    for (std::size_t j = 0; j < i; ++j) {
      if (a.w > 0 && a.h > 0 && placed[j].w > 0 && placed[j].h > 0) {
        ASSERT_FALSE(Overlap(a, placed[j])) << i << " " << j;
      }
    }
  }
  EXPECT_EQ(run(), placed);
}

}  // namespace
}  // namespace vxl
