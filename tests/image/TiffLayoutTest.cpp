// TIFF layouts written by libtiff itself: whatever libtiff's RGBA interface reads from a file by
// path, the engine reads from the file's bytes in memory, pixel for pixel.
#include <gtest/gtest.h>
#include <tiffio.h>

#include <cstdint>
#include <vector>

#include "ImageTestSupport.hpp"

namespace vxl {
namespace {

// One way of laying out the file: the libtiff compression and planar-configuration values, and
// whether it uses tiles or strips.
struct Layout {
  const char* name;
  std::uint16_t compression;
  std::uint16_t planar;
  bool tiled;
};

// 40 x 40 (partial tiles at the right and bottom edges), opaque RGB from the position.
void WriteTiff(const std::string& path, const Layout& layout) {
  // 40 is not a multiple of 16, so the tiles start at 0, 16 and 32, and the last column and row of
  // tiles run 8 pixels past the picture.
  constexpr std::uint32_t kSize = 40, kTile = 16;
  TIFF* t = TIFFOpen(path.c_str(), "w");
  ASSERT_NE(t, nullptr);
  TIFFSetField(t, TIFFTAG_IMAGEWIDTH, kSize);
  TIFFSetField(t, TIFFTAG_IMAGELENGTH, kSize);
  TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 3);
  TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
  TIFFSetField(t, TIFFTAG_PLANARCONFIG, layout.planar);
  TIFFSetField(t, TIFFTAG_COMPRESSION, layout.compression);
  // Red is 6 x, green is 6 y and blue is always 79 (77 + 2); the cast wraps past-the-edge values
  // such as x = 47 (282 becomes 26).
  const auto value = [](std::uint32_t x, std::uint32_t y, int sample) {
    return static_cast<std::uint8_t>(sample == 0 ? x * 6 : sample == 1 ? y * 6 : 77 + sample);
  };
  // With separate planes each sample is its own plane, and value is called with the plane number
  // as the sample index, so the colours match the interleaved files.
  const int planes = layout.planar == PLANARCONFIG_SEPARATE ? 3 : 1;
  const int perPixel = 4 - planes;  // 3 samples interleaved, or 1 a plane
  if (layout.tiled) {
    TIFFSetField(t, TIFFTAG_TILEWIDTH, kTile);
    TIFFSetField(t, TIFFTAG_TILELENGTH, kTile);
    std::vector<std::uint8_t> tile(kTile * kTile * perPixel);
    for (int plane = 0; plane < planes; ++plane)
      for (std::uint32_t ty = 0; ty < kSize; ty += kTile)
        for (std::uint32_t tx = 0; tx < kSize; tx += kTile) {
          for (std::uint32_t y = 0; y < kTile; ++y)
            for (std::uint32_t x = 0; x < kTile; ++x)
              for (int s = 0; s < perPixel; ++s)
                tile[(y * kTile + x) * perPixel + s] = value(tx + x, ty + y, planes == 3 ? plane : s);
          ASSERT_GE(TIFFWriteTile(t, tile.data(), tx, ty, 0, static_cast<std::uint16_t>(plane)), 0);
        }
  } else {
    // Seven rows a strip leaves a last strip of five rows (5 x 7 = 35 of 40).
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, 7);
    std::vector<std::uint8_t> row(kSize * perPixel);
    for (int plane = 0; plane < planes; ++plane)
      for (std::uint32_t y = 0; y < kSize; ++y) {
        for (std::uint32_t x = 0; x < kSize; ++x)
          for (int s = 0; s < perPixel; ++s) row[x * perPixel + s] = value(x, y, planes == 3 ? plane : s);
        // Rows go in order, all 40 of one plane before the next plane.
        ASSERT_GE(TIFFWriteScanline(t, row.data(), y, static_cast<std::uint16_t>(plane)), 0);
      }
  }
  // Closing writes out the file before ReadByPath and the engine open it.
  TIFFClose(t);
}

// libtiff's own reading of the file by path, as R, G, B, A bytes top row first.
std::vector<std::uint32_t> ReadByPath(const std::string& path, std::uint32_t& width, std::uint32_t& height) {
  TIFF* t = TIFFOpen(path.c_str(), "r");
  if (!t) return {};
  TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &width);
  TIFFGetField(t, TIFFTAG_IMAGELENGTH, &height);
  // The count is widened before multiplying, so width times height is not taken in 32 bits.
  std::vector<std::uint32_t> pixels(std::size_t{width} * height);
  // On a failed read the vector is emptied, so the caller's size check fails instead of comparing
  // zeros.
  if (!TIFFReadRGBAImageOriented(t, width, height, pixels.data(), ORIENTATION_TOPLEFT, 0)) pixels.clear();
  TIFFClose(t);
  return pixels;
}

class TiffLayouts : public test::TempFolderTest {};

TEST_F(TiffLayouts, ReadFromMemoryAsLibtiffReadsThemFromTheFile) {
  const Layout layouts[] = {
      {"uncompressed tiles", COMPRESSION_NONE, PLANARCONFIG_CONTIG, true},
      {"uncompressed tiles in planes", COMPRESSION_NONE, PLANARCONFIG_SEPARATE, true},
      {"LZW tiles", COMPRESSION_LZW, PLANARCONFIG_CONTIG, true},
      {"uncompressed strips in planes", COMPRESSION_NONE, PLANARCONFIG_SEPARATE, false},
  };
  // Null handlers keep libtiff's messages out of the test output.
  TIFFSetErrorHandler(nullptr);
  TIFFSetWarningHandler(nullptr);
  for (const Layout& layout : layouts) {
    const std::string path = Path("a.tif");
    WriteTiff(path, layout);
    std::uint32_t width = 0, height = 0;
    const std::vector<std::uint32_t> byPath = ReadByPath(path, width, height);
    ASSERT_EQ(byPath.size(), 40u * 40u) << layout.name;
    const Image image = Image::load(Utf8ToString(path));
    ASSERT_EQ(image.width(), 40) << layout.name;
    ASSERT_EQ(image.height(), 40) << layout.name;
    int wrong = 0;
    // Both sides are compared index for index, so the engine's pixels must run in rows from the
    // top, as libtiff's do.
    for (std::uint32_t i = 0; i < byPath.size(); ++i) {
      const Color c = image.begin()[i];
      const std::uint32_t p = byPath[i];
      wrong += c != Color(TIFFGetR(p), TIFFGetG(p), TIFFGetB(p), TIFFGetA(p));
    }
    EXPECT_EQ(wrong, 0) << layout.name;
    // x = 39 lies in the partial third tile column: 39 x 6 = 234, y = 0 gives green 0, and blue is
    // 79.
    EXPECT_EQ(image.at(39, 0), Color(234, 0, 79)) << layout.name;  // an edge tile, read right
  }
}

}  // namespace
}  // namespace vxl
