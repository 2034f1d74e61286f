// PNG files whose tRNS chunk marks one colour transparent: true-colour and grey pictures
// (palette pictures carry their alpha per entry and are covered with the palette fixture).
#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "ImageTestSupport.hpp"
#include "image/Codecs.hpp"

namespace vxl {
namespace {

using codec::Buffer;
using test::PutBig32;
using test::PutPngChunk;

// An 8-bit PNG of one row: `samples` per pixel, no filter, with the given tRNS chunk.
Buffer OneRowPng(std::uint8_t colourType, int samples, const Buffer& pixels, const Buffer& trns) {
  const auto width = static_cast<std::uint32_t>(pixels.size() / samples);
  Buffer png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Buffer header;
  PutBig32(header, width);
  PutBig32(header, 1);
  header.insert(header.end(), {8, colourType, 0, 0, 0});
  PutPngChunk(png, "IHDR", header);
  PutPngChunk(png, "tRNS", trns);
  Buffer raw = {0};  // filter type of the row
  raw.insert(raw.end(), pixels.begin(), pixels.end());
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  Buffer packed(size);
  compress(packed.data(), &size, raw.data(), static_cast<uLong>(raw.size()));
  packed.resize(size);
  PutPngChunk(png, "IDAT", packed);
  PutPngChunk(png, "IEND", {});
  return png;
}

struct TransparentColour {
  const char* name;
  Buffer png;
  std::vector<Color> expected;
};

TEST(PngTransparency, TheColourNamedByTrnsLoadsTransparentAndOthersOpaque) {
  const TransparentColour cases[] = {
      {"rgb", OneRowPng(2, 3, {10, 20, 30, 40, 50, 60}, {0, 40, 0, 50, 0, 60}),
       {Color(10, 20, 30, 255), Color(40, 50, 60, 0)}},
      {"grey", OneRowPng(0, 1, {7, 200, 7}, {0, 7}), {Color(7, 7, 7, 0), Color(200, 200, 200, 255), Color(7, 7, 7, 0)}},
  };
  for (const TransparentColour& c : cases) {
    const Image image = codec::DecodePNG(c.png);
    ASSERT_EQ(image.width(), static_cast<std::int32_t>(c.expected.size())) << c.name;
    for (std::size_t x = 0; x < c.expected.size(); ++x)
      EXPECT_EQ(image.at(static_cast<std::int32_t>(x), 0), c.expected[x]) << c.name << " pixel " << x;
  }
}

}  // namespace
}  // namespace vxl
