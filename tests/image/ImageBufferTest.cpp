/*
 * Tests for the Image pixel buffer and its resampling helpers: construction, the row-major RGBA
 * layout, resize, clear, colour swaps, copy and move, and the resized, fitted and halved
 * operations with their size limits. Each test builds a small picture, often SamplePicture, and
 * checks exact sizes or pixels. Zero, negative or unallocatable sizes give an empty image whose
 * width and height are both 0; nothing throws. resized refuses sides above 8192, fitted keeps the
 * aspect ratio with at least one pixel per side, and halved samples bilinearly between the
 * picture's edges.
 */
#include "ImageTestSupport.hpp"

namespace vxl {
namespace {

using test::SamplePicture;

TEST(ImageBuffer, SizesOfZeroOrBelowAreEmpty) {
  // A bad value on either side collapses both dimensions to 0, so width() and height() stay
  // consistent with isEmpty().
  for (auto [w, h] : {std::pair{0, 10}, {10, 0}, {-1, 5}, {5, -1}}) {
    const Image image(w, h, Color(1, 2, 3));
    EXPECT_TRUE(image.isEmpty());
    EXPECT_EQ(image.width(), 0);
    EXPECT_EQ(image.height(), 0);
  }
}

TEST(ImageBuffer, LayoutIsRowMajorRgba) {
  Image image(3, 2, Color(9, 9, 9, 9));
  // The stride is width × 4 bytes (3 × 4 = 12), byteSize is stride × height (12 × 2 = 24), and the
  // iterator range counts pixels, 3 × 2 = 6.
  EXPECT_EQ(image.stride(), 12u);
  EXPECT_EQ(image.byteSize(), 24u);
  EXPECT_EQ(image.end() - image.begin(), 6);
  image.at(2, 1) = Color(1, 2, 3, 4);
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(image.data());
  // Pixel (2, 1) is flat index y × width + x = 1 × 3 + 2 = 5, so its red byte is at 5 × 4 = 20 and
  // its alpha at 23.
  EXPECT_EQ(bytes[(1 * 3 + 2) * 4 + 0], 1);
  EXPECT_EQ(bytes[(1 * 3 + 2) * 4 + 3], 4);
}

TEST(ImageBuffer, ResizeKeepsBytesInPlaceAndFillsOnlyOnChange) {
  Image image = SamplePicture();
  // A resize to the current size skips the fill, so the green pixel at (1, 0) survives.
  image.resize(4, 3, Color(0, 0, 0, 0));  // same size: untouched
  EXPECT_EQ(image.at(1, 0), Color(0, 255, 0, 255));

  // The narrower image reads the old buffer's first 6 pixels as 2-wide rows: new (0, 1) is flat
  // index 2, which was old (2, 0).
  image.resize(2, 3);  // rows are not moved: the first two pixels stay the first two
  EXPECT_EQ(image.width(), 2);
  EXPECT_EQ(image.pixelCount(), 6u);
  EXPECT_EQ(image.at(1, 0), Color(0, 255, 0, 255));
  EXPECT_EQ(image.at(0, 1), Color(0, 0, 255, 255));

  // Any change of size fills every pixel with the given colour, dropping the old contents.
  image.resize(5, 5, Color(7, 7, 7, 7));
  for (const Color& c : image) EXPECT_EQ(c, Color(7, 7, 7, 7));
  image.resize(0, 5);
  EXPECT_TRUE(image.isEmpty());
  EXPECT_EQ(image.height(), 0);
}

TEST(ImageBuffer, ImpossibleSizesGiveAnEmptyImageInsteadOfThrowing) {
  // 2e9 × 2e9 pixels cannot be held, and the constructor reports that as an empty image with zero
  // sides.
  const Image image(2'000'000'000, 2'000'000'000);
  EXPECT_TRUE(image.isEmpty());
  EXPECT_EQ(image.width(), 0);
}

TEST(ImageBuffer, CopyIsDeepAndMoveEmptiesTheSource) {
  Image a = SamplePicture();
  Image copy = a;
  // Filling the copy leaves the original's pixels as they were, so the two have separate storage.
  copy.fill(Color(5, 5, 5));
  EXPECT_EQ(a.at(0, 0), Color(255, 0, 0));
  // Both move construction and move assignment leave the source empty with zero sides.
  Image moved = std::move(a);
  EXPECT_TRUE(a.isEmpty());  // NOLINT: the moved-from state is specified
  EXPECT_EQ(a.width(), 0);
  EXPECT_EQ(moved.width(), 4);
  Image assigned;
  assigned = std::move(moved);
  EXPECT_EQ(moved.height(), 0);  // NOLINT
  EXPECT_EQ(assigned.at(3, 2), Color(250, 251, 252, 64));
}

TEST(ImageBuffer, ClearKeepsTheCapacityAndSwapTurnsRgbaIntoBgra) {
  Image image = SamplePicture();
  // swappedRB returns a new image with red and blue exchanged and leaves the source alone; swapRB
  // then does the same in place.
  const Image swapped = image.swappedRB();
  EXPECT_EQ(swapped.at(3, 1), Color(32, 64, 128, 255));
  EXPECT_EQ(image.at(3, 1), Color(128, 64, 32, 255));
  image.swapRB();
  EXPECT_EQ(image.at(3, 1), swapped.at(3, 1));
  image.clear();
  EXPECT_TRUE(image.isEmpty());
  image.resize(4, 3);
  EXPECT_EQ(image.pixelCount(), 12u);
}

// One resized() request: the target size and whether the result must be empty.
struct ResizeCase {
  std::int32_t w, h;
  bool empty;
};

TEST(ImageResized, RejectsZeroAndSizesAbove8192) {
  const Image source(4, 4, Color(10, 20, 30, 40));
  // Either side at 0, below 0 or at 8193 is refused, while 8192 is still accepted.
  const ResizeCase cases[] = {{0, 10, true}, {10, 0, true}, {8193, 10, true}, {10, 8193, true},
                              {-3, 3, true}, {1, 1, false}, {8192, 1, false}};
  for (const auto& c : cases) {
    const Image r = source.resized(c.w, c.h, Interpolation::Linear);
    EXPECT_EQ(r.isEmpty(), c.empty) << c.w << "x" << c.h;
    if (!c.empty) {
      EXPECT_EQ(r.width(), c.w);
      // Every interpolation must give back a flat colour unchanged, so one pixel is enough to
      // check.
      EXPECT_EQ(r.at(0, 0), Color(10, 20, 30, 40));  // a flat picture stays flat
    }
  }
  EXPECT_TRUE(Image().resized(5, 5).isEmpty());
}

TEST(ImageResized, TheLargestSizeIsAccepted) {
  const Image big = Image(1, 1, Color(1, 2, 3, 4)).resized(8192, 8192, Interpolation::Nearest);
  ASSERT_EQ(big.width(), 8192);
  ASSERT_EQ(big.height(), 8192);
  EXPECT_EQ(big.at(8191, 8191), Color(1, 2, 3, 4));
}

TEST(ImageResized, SameSizeIsACopyAndChannelsAreResampledAlike) {
  const Image source = SamplePicture();
  const Image same = source.resized(4, 3, Interpolation::Lanczos);
  EXPECT_TRUE(std::equal(same.begin(), same.end(), source.begin()));
  // Nearest doubling repeats each pixel, alpha included.
  const Image doubled = source.resized(8, 6, Interpolation::Nearest);
  // Nearest at scale 2 maps destination (x, y) to source (x / 2, y / 2): (2, 2) and (3, 3) both
  // read (1, 1), and (7, 5) reads (3, 2).
  EXPECT_EQ(doubled.at(2, 2), source.at(1, 1));
  EXPECT_EQ(doubled.at(3, 3), source.at(1, 1));
  EXPECT_EQ(doubled.at(7, 5), source.at(3, 2));
}

// Auto is Area below half the width or height (integer halves), Lanczos otherwise.
TEST(ImageResized, AutoChoosesAreaOnlyWhenShrinkingBelowHalf) {
  Image source(100, 100);
  // The values vary along both axes so that different filters give different pixels, which the
  // check that the other filter differs depends on.
  for (std::int32_t y = 0; y < 100; ++y)
    for (std::int32_t x = 0; x < 100; ++x)
      source.at(x, y) = Color(static_cast<std::uint8_t>(x * 37 + y * 11), static_cast<std::uint8_t>(x * y),
                              static_cast<std::uint8_t>(y * 5), 255);
  auto same = [](const Image& a, const Image& b) {
    return a.width() == b.width() && a.height() == b.height() && std::equal(a.begin(), a.end(), b.begin());
  };
  struct Case {
    std::int32_t w, h;
    Interpolation expected, other;
  };
  // 49 is below 100 / 2 = 50, so Area is chosen; exactly 50 is not below half and gets Lanczos, as
  // does enlarging.
  const Case cases[] = {{49, 100, Interpolation::Area, Interpolation::Lanczos},
                        {100, 49, Interpolation::Area, Interpolation::Lanczos},
                        {50, 100, Interpolation::Lanczos, Interpolation::Area},
                        {200, 200, Interpolation::Lanczos, Interpolation::Area}};
  for (const auto& c : cases) {
    const Image chosen = source.resized(c.w, c.h, Interpolation::Auto);
    EXPECT_TRUE(same(chosen, source.resized(c.w, c.h, c.expected))) << c.w << "x" << c.h;
    EXPECT_FALSE(same(chosen, source.resized(c.w, c.h, c.other))) << c.w << "x" << c.h;
  }
}

TEST(ImageFitted, KeepsTheAspectRatioWithinTheBox) {
  struct Case {
    std::int32_t srcW, srcH, boxW, boxH, w, h;
  };
  // The scale is the smaller of boxW / srcW and boxH / srcH: 400 × 200 into 100 × 100 scales by
  // 0.25 and gives 100 × 50.
  const Case cases[] = {
      {400, 200, 100, 100, 100, 50}, {200, 400, 100, 100, 50, 100}, {100, 100, 30, 30, 30, 30},
      {1000, 1, 10, 10, 10, 1},      // the height would truncate to 0: at least 1
      {3, 7, 100, 10, 4, 10},        // 3 * 10/7 = 4.28 truncates
  };
  for (const auto& c : cases) {
    const Image fitted = Image(c.srcW, c.srcH, Color(1, 1, 1)).fitted(c.boxW, c.boxH);
    EXPECT_EQ(fitted.width(), c.w) << c.srcW << "x" << c.srcH;
    EXPECT_EQ(fitted.height(), c.h) << c.srcW << "x" << c.srcH;
  }
  // A zero box side or an empty source gives an empty image, and so does a result past 8192: 1 × 4
  // into 100000 would need a height of 100000.
  EXPECT_TRUE(Image(4, 4).fitted(0, 10).isEmpty());
  EXPECT_TRUE(Image().fitted(10, 10).isEmpty());
  EXPECT_TRUE(Image(1, 4).fitted(100000, 100000).isEmpty());  // beyond the largest size
}

TEST(ImageHalved, SizesAndBilinearValues) {
  EXPECT_EQ(Image(1, 1, Color(5, 6, 7, 8)).halved().at(0, 0), Color(5, 6, 7, 8));
  // Odd sides truncate: 3 / 2 = 1 and 5 / 2 = 2.
  const Image odd = Image(3, 5, Color(1, 1, 1)).halved();
  EXPECT_EQ(odd.width(), 1);
  EXPECT_EQ(odd.height(), 2);
  EXPECT_TRUE(Image().halved().isEmpty());

  // 4 x 1 ramp 0, 100, 200, 250: two samples at x = 0 and x = 3 (step 3).
  Image ramp(4, 1);
  const std::uint8_t values[] = {0, 100, 200, 250};
  for (int x = 0; x < 4; ++x) ramp.at(x, 0) = Color(values[x], values[x], values[x], 255);
  const Image half = ramp.halved();
  ASSERT_EQ(half.width(), 2);
  // The two samples land exactly on the first and last source pixels, so nothing is blended: 0 and
  // 250.
  EXPECT_EQ(half.at(0, 0), Color(0, 0, 0, 255));
  EXPECT_EQ(half.at(1, 0), Color(250, 250, 250, 255));

  // 6 x 1 to 3 x 1: step 2.5, so the middle sample mixes x = 2 and 3 half and half and
  // truncates 150.5 to 150.
  Image six(6, 1, Color(0, 0, 0, 0));
  six.at(2, 0) = Color(100, 100, 100, 100);
  six.at(3, 0) = Color(201, 201, 201, 201);
  // All four channels, alpha included, are blended alike.
  EXPECT_EQ(six.halved().at(1, 0), Color(150, 150, 150, 150));
}

}  // namespace
}  // namespace vxl
