// The hand-written readers' field layouts, and input that must give an empty image without
// crashing: truncated files, lying headers, unsupported depths.
#include <zlib.h>

#include <cstring>

#include "ImageTestSupport.hpp"
#include "image/Codecs.hpp"

namespace vxl {
namespace {

using codec::Buffer;
using test::SamplePicture;

void Put32(Buffer& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}
void Put16(Buffer& b, std::size_t at, std::uint16_t v) {
  b[at] = static_cast<std::uint8_t>(v);
  b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
Buffer Text(std::string_view s) { return Buffer(s.begin(), s.end()); }

// A DDS header for block data: size and FourCC.
Buffer DdsHeader(std::uint32_t w, std::uint32_t h, const char* fourCC) {
  Buffer b = codec::EncodeDDS(Image(1, 1));
  b.resize(128);
  Put32(b, 12, h);
  Put32(b, 16, w);
  std::memcpy(&b[84], fourCC, 4);
  return b;
}

// ---- DDS ----

TEST(DdsReader, Dxt1ThreeColourModeIndexThreeIsOpaqueBlack) {
  Buffer b = DdsHeader(4, 4, "DXT1");
  // c0 = c1 = pure red (0xF800): c0 <= c1, so index 3 is black; row 0 uses indices 0,1,2,3.
  b.insert(b.end(), {0x00, 0xF8, 0x00, 0xF8, 0xE4, 0, 0, 0});
  const Image image = codec::DecodeDDS(b);
  ASSERT_EQ(image.width(), 4);
  EXPECT_EQ(image.at(0, 0), Color(248, 0, 0, 255));
  EXPECT_EQ(image.at(2, 0), Color(248, 0, 0, 255));  // (a + b + 1) / 2
  EXPECT_EQ(image.at(3, 0), Color(0, 0, 0, 255));
}

TEST(DdsReader, Dxt1FourColourModeAndPartialBlocks) {
  Buffer b = DdsHeader(3, 2, "DXT1");  // one block; the pixels outside 3 x 2 are dropped
  // c0 = white (0xFFFF) > c1 = black: colours 2 and 3 at one and two thirds.
  b.insert(b.end(), {0xFF, 0xFF, 0x00, 0x00, 0xE4, 0xE4, 0, 0});
  const Image image = codec::DecodeDDS(b);
  ASSERT_EQ(image.width(), 3);
  ASSERT_EQ(image.height(), 2);
  EXPECT_EQ(image.at(1, 1), Color(0, 0, 0, 255));
  EXPECT_EQ(image.at(2, 0), Color(165, 168, 165, 255));  // (2 * 248 + 0 + 1) / 3, green 252
}

TEST(DdsReader, Dxt5AlphaTables) {
  struct Case {
    std::uint8_t a0, a1;
    std::uint8_t expected[8];
  };
  const Case cases[] = {{255, 0, {255, 0, 218, 182, 145, 109, 72, 36}},
                        {0, 255, {0, 255, 51, 102, 153, 204, 0, 255}}};
  for (const auto& c : cases) {
    Buffer b = DdsHeader(8, 1, "DXT5");  // two blocks across: pixels 0..7 of row 0
    for (int block = 0; block < 2; ++block) {
      // Indices 0..3 in the first block, 4..7 in the second, 3 bits each, lowest first.
      const std::uint64_t bits = block == 0 ? (0 | 1 << 3 | 2 << 6 | 3 << 9) : (4 | 5 << 3 | 6 << 6 | 7 << 9);
      b.insert(b.end(), {c.a0, c.a1});
      for (int i = 0; i < 6; ++i) b.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
      b.insert(b.end(), {0, 0, 0, 0, 0, 0, 0, 0});
    }
    const Image image = codec::DecodeDDS(b);
    ASSERT_EQ(image.width(), 8);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(image.at(i, 0).a, c.expected[i]) << int(c.a0) << " index " << i;
  }
}

TEST(DdsReader, Dxt3AlphaIsFourBitsTimes17) {
  Buffer b = DdsHeader(4, 1, "DXT3");
  b.insert(b.end(), {0x10, 0xF2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  const Image image = codec::DecodeDDS(b);
  ASSERT_EQ(image.width(), 4);
  EXPECT_EQ(image.at(0, 0).a, 0);
  EXPECT_EQ(image.at(1, 0).a, 17);
  EXPECT_EQ(image.at(2, 0).a, 34);
  EXPECT_EQ(image.at(3, 0).a, 255);
}

TEST(DdsReader, CubeMapsAreLoggedAndOtherLayoutsRefusedSilently) {
  Buffer cube = codec::EncodeDDS(SamplePicture());
  Put32(cube, 112, 0x200);
  std::string log = test::CaptureLog([&] { EXPECT_TRUE(codec::DecodeDDS(cube).isEmpty()); });
  EXPECT_EQ(log, "[1] ddsIO::vxl::Image Load : CubeMap は読み込めません。\n");

  const Buffer good = codec::EncodeDDS(SamplePicture());
  std::vector<Buffer> refused;
  for (std::uint32_t fourCC : {34u, 36u, 111u, 116u, 0x31495441u /* ATI1 */}) {
    refused.push_back(good);
    Put32(refused.back(), 84, fourCC);
  }
  refused.push_back(good);
  Put32(refused.back(), 92, 0x3FF00000);  // 10-bit channels
  refused.push_back(good);
  Put32(refused.back(), 88, 16);  // 16-bit pixels
  log = test::CaptureLog([&] {
    for (const Buffer& b : refused) EXPECT_TRUE(codec::DecodeDDS(b).isEmpty());
  });
  EXPECT_EQ(log, "");
}

TEST(DdsReader, TwentyFourBitRowsAreBgrWithoutPadding) {
  Buffer b = codec::EncodeDDS(Image(3, 1));
  b.resize(128);
  Put32(b, 88, 24);
  b.insert(b.end(), {1, 2, 3, 4, 5, 6, 7, 8, 9});
  const Image image = codec::DecodeDDS(b);
  ASSERT_EQ(image.width(), 3);
  EXPECT_EQ(image.at(2, 0), Color(9, 8, 7, 255));
}

// ---- BMP ----

TEST(BmpFiles, WriterLayoutAndReaderOrientation) {
  const Buffer written = codec::EncodeBMP(Image(3, 2, Color(1, 2, 3)));
  EXPECT_EQ(written.size(), 78u);  // 54 + 2 rows of 12
  EXPECT_EQ(codec::ReadU32(written, 2), 78u);
  EXPECT_EQ(codec::ReadU32(written, 34), 24u);
  EXPECT_EQ(written[54], 3);  // B, G, R
  EXPECT_EQ(written[63], 0);  // padding

  // Width 3, 24 bits: 12-byte rows. A negative height means top-down.
  Image picture(3, 2);
  picture.at(0, 0) = Color(10, 20, 30);
  picture.at(0, 1) = Color(40, 50, 60);
  Buffer b = codec::EncodeBMP(picture);
  EXPECT_EQ(codec::DecodeBMP(b).at(0, 0), Color(10, 20, 30, 255));
  Put32(b, 22, static_cast<std::uint32_t>(-2));
  const Image flipped = codec::DecodeBMP(b);
  ASSERT_EQ(flipped.height(), 2);
  EXPECT_EQ(flipped.at(0, 0), Color(40, 50, 60, 255));
}

TEST(BmpFiles, ShortPaletteAndDataOffsetAreHonoured) {
  // 8 bits, two palette entries (colours used = 2), data after a gap the offset points past.
  Buffer b = codec::EncodeBMP(Image(2, 1));
  b.resize(54);
  Put16(b, 28, 8);
  Put32(b, 46, 2);
  b.insert(b.end(), {0, 0, 255, 0, 255, 0, 0, 0});  // red, blue
  b.insert(b.end(), {0xEE, 0xEE});                  // gap
  Put32(b, 10, static_cast<std::uint32_t>(b.size()));
  b.insert(b.end(), {1, 0, 0, 0});
  const Image image = codec::DecodeBMP(b);
  ASSERT_EQ(image.width(), 2);
  EXPECT_EQ(image.at(0, 0), Color(0, 0, 255, 255));
  EXPECT_EQ(image.at(1, 0), Color(255, 0, 0, 255));
}

// ---- TGA and PPM ----

TEST(TgaFiles, DescriptorBitChoosesTheRowOrder) {
  Image picture(1, 2);
  picture.at(0, 0) = Color(1, 2, 3, 4);
  picture.at(0, 1) = Color(5, 6, 7, 8);
  Buffer b = codec::EncodeTGA(picture);
  EXPECT_EQ(b[17], 0x20);
  EXPECT_EQ(codec::DecodeTGA(b).at(0, 0), Color(1, 2, 3, 4));
  b[17] = 0;
  EXPECT_EQ(codec::DecodeTGA(b).at(0, 0), Color(5, 6, 7, 8));
  // An ID field is skipped; 24 bits read opaque.
  Buffer rgb = {3, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 24, 0x20, 'a', 'b', 'c', 9, 8, 7};
  EXPECT_EQ(codec::DecodeTGA(rgb).at(0, 0), Color(7, 8, 9, 255));
}

TEST(PpmFiles, CommentsScalingAndLayout) {
  EXPECT_EQ(codec::EncodePPM(Image(2, 1, Color(1, 20, 255, 0))),
            Text("P3\n2 1\n255\n1 20 255\n1 20 255\n"));
  const Image scaled = codec::DecodePPM(Text("P3\n# made by hand\n# twice\n2 1\n# max\n15\n15 7 0  1 2 3"));
  ASSERT_EQ(scaled.width(), 2);
  EXPECT_EQ(scaled.at(0, 0), Color(255, 119, 0, 255));
  EXPECT_EQ(scaled.at(1, 0), Color(17, 34, 51, 255));
  EXPECT_EQ(codec::DecodePPM(Text("P3\n1 1\n255\n300 -1 7\n")).at(0, 0), Color(44, 255, 7, 255));
  EXPECT_TRUE(codec::DecodePPM(Text("P3 1 1\n255\n1 2 3\n")).isEmpty());  // size on the magic line
}

// ---- Input that must give an empty image ----

Buffer Crc(Buffer png, std::size_t chunk) {  // recomputes a chunk's CRC after an edit
  const std::uint32_t length = png[chunk] << 24 | png[chunk + 1] << 16 | png[chunk + 2] << 8 | png[chunk + 3];
  const std::uint32_t crc = static_cast<std::uint32_t>(crc32(0, &png[chunk + 4], length + 4));
  for (int i = 0; i < 4; ++i) png[chunk + 8 + length + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
  return png;
}

TEST(BadImageInput, HeadersClaimingHugeOrOverflowingSizes) {
  std::vector<std::pair<const char*, Buffer>> cases;
  Buffer dds = codec::EncodeDDS(SamplePicture());
  Put32(dds, 12, 0xFFFFFFFF);
  Put32(dds, 16, 0xFFFFFFFF);
  cases.emplace_back("dds 32-bit", dds);
  cases.emplace_back("dds dxt", [] {
    Buffer b = DdsHeader(0xFFFFFFFF, 0x40000001, "DXT5");
    b.resize(200);
    return b;
  }());
  Buffer bmp = codec::EncodeBMP(SamplePicture());
  Put32(bmp, 18, 0x7FFFFFFF);
  cases.emplace_back("bmp width", bmp);
  Put32(bmp, 18, 4);
  Put32(bmp, 22, 0x80000000);  // |INT_MIN| does not fit
  cases.emplace_back("bmp height", bmp);
  Buffer tga = codec::EncodeTGA(SamplePicture());
  Put16(tga, 12, 0xFFFF);
  Put16(tga, 14, 0xFFFF);
  cases.emplace_back("tga", tga);
  cases.emplace_back("ppm", Text("P3\n100000 100000\n255\n1 2 3\n"));
  cases.emplace_back("ppm overflow", Text("P3\n99999999999 99999999999\n255\n"));
  Buffer png = codec::EncodePNG(SamplePicture(), 0xF8);
  Put32(png, 16, 0x10000000);  // big-endian 16 in IHDR width: 0x00000010 -> huge
  png[16] = 0x7F;
  cases.emplace_back("png", Crc(png, 8));
  Buffer gif = codec::EncodeGIF(SamplePicture());
  Put16(gif, 6, 0xFFFF);
  Put16(gif, 8, 0xFFFF);
  cases.emplace_back("gif screen", gif);
  Buffer jpeg = SamplePicture().encodeJPEG(90);
  for (std::size_t i = 0; i + 8 < jpeg.size(); ++i)
    if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {  // start of frame: height, width big-endian
      jpeg[i + 5] = jpeg[i + 6] = jpeg[i + 7] = jpeg[i + 8] = 0xFF;
      break;
    }
  cases.emplace_back("jpeg", jpeg);
  for (const auto& [name, bytes] : cases) {
    const Image image = codec::Decode(bytes, DetectImageFormat(bytes, u"x.ppm"));
    EXPECT_TRUE(image.isEmpty()) << name;
  }
  // A refused file leaves the shared JPEG decoder ready for the next one.
  EXPECT_FALSE(Image::decode(SamplePicture().encodeJPEG(90)).isEmpty());
}

TEST(BadImageInput, UnsupportedDepthsAndCompression) {
  Buffer bmp16 = codec::EncodeBMP(SamplePicture());
  Put16(bmp16, 28, 16);
  Buffer bmp4 = bmp16;
  Put16(bmp4, 28, 4);
  Buffer bmpRle = codec::EncodeBMP(SamplePicture());
  Put32(bmpRle, 30, 1);
  Buffer bmpV5 = codec::EncodeBMP(SamplePicture());
  Put32(bmpV5, 14, 124);
  Buffer tga8 = codec::EncodeTGA(SamplePicture());
  tga8[16] = 8;
  Buffer tga16 = tga8;
  tga16[16] = 16;
  Buffer tgaRle = codec::EncodeTGA(SamplePicture());
  tgaRle[2] = 10;
  for (const Buffer* b : {&bmp16, &bmp4, &bmpRle, &bmpV5})
    EXPECT_TRUE(codec::DecodeBMP(*b).isEmpty());
  for (const Buffer* b : {&tga8, &tga16, &tgaRle}) EXPECT_TRUE(codec::DecodeTGA(*b).isEmpty());
  EXPECT_TRUE(codec::DecodePPM(Text("P3\n1 1\n0\n1 2 3")).isEmpty());    // maximum 0
  EXPECT_TRUE(codec::DecodePPM(Text("P3\n1 1\n256\n1 2 3")).isEmpty());  // maximum 256
}

// Where a JPEG's start-of-scan header begins and ends (the coded pixels follow it). Segments
// are walked by their lengths, as table bytes may look like markers.
std::pair<std::size_t, std::size_t> ScanHeader(const Buffer& jpeg) {
  std::size_t i = 2;
  while (i + 3 < jpeg.size()) {
    const std::size_t end = i + 2 + (jpeg[i + 2] << 8 | jpeg[i + 3]);
    if (jpeg[i + 1] == 0xDA) return {i, end};
    i = end;
  }
  return {jpeg.size(), jpeg.size()};
}

// Where libjpeg only warns (stray bytes before a marker, coded data that ends early) the picture
// decodes as libjpeg gives it; an error still gives an empty image, with a log line.
TEST(JpegReader, WarningsDecodeAndErrorsAreRefusedWithALogLine) {
  const Buffer clean = codec::EncodeJPEG(test::QuadrantPicture(64), 90);
  const Image expected = codec::DecodeJPEG(clean);
  ASSERT_FALSE(expected.isEmpty());
  Buffer strayInHeader = clean;
  strayInHeader.insert(strayInHeader.begin() + 2, {0x00, 0x11, 0x22});  // after the start marker
  Buffer strayBeforeEnd = clean;
  strayBeforeEnd.insert(strayBeforeEnd.end() - 2, {0x01, 0x02, 0x03, 0x04});  // before the end marker
  for (const Buffer* file : {&strayInHeader, &strayBeforeEnd}) {
    Image image;
    const std::string log = test::CaptureLog([&] { image = codec::DecodeJPEG(*file); });
    EXPECT_TRUE(image.width() == expected.width() && image.height() == expected.height() &&
                std::equal(image.begin(), image.end(), expected.begin()));
    EXPECT_EQ(log, "");
  }
  // Cut in the middle of the coded data: the rows that arrived are there, the rest is grey.
  const Buffer cut(clean.begin(), clean.begin() + static_cast<std::ptrdiff_t>((ScanHeader(clean).second + clean.size()) / 2));
  const Image part = codec::DecodeJPEG(cut);
  ASSERT_EQ(part.width(), expected.width());
  ASSERT_EQ(part.height(), expected.height());
  test::ExpectNear(part.at(0, 0), expected.at(0, 0), 8, "first row");

  Buffer noHeight = clean;
  for (std::size_t i = 0; i + 8 < noHeight.size(); ++i)
    if (noHeight[i] == 0xFF && noHeight[i + 1] == 0xC0) {  // start of frame: height big-endian at +5
      noHeight[i + 5] = noHeight[i + 6] = 0;
      break;
    }
  Image refused;
  const std::string log = test::CaptureLog([&] { refused = Image::decode(noHeight); });
  EXPECT_TRUE(refused.isEmpty());
  EXPECT_NE(log.find("[1] Image::decode() : 画像は読み込めません (JPEG: "), std::string::npos) << log;
  // An error leaves the shared decoder ready for the next file.
  EXPECT_FALSE(codec::DecodeJPEG(clean).isEmpty());
}

// Every format, cut short anywhere: nothing read out of bounds, and an empty image wherever
// the pixel data is incomplete.
TEST(BadImageInput, TruncatedAndEmptyFiles) {
  const Image picture = test::QuadrantPicture();
  const std::pair<ImageFormat, Buffer> files[] = {
      {ImageFormat::DDS, codec::EncodeDDS(picture)},   {ImageFormat::BMP, codec::EncodeBMP(picture)},
      {ImageFormat::TGA, codec::EncodeTGA(picture)},   {ImageFormat::PPM, codec::EncodePPM(picture)},
      {ImageFormat::PNG, codec::EncodePNG(picture, 0xF8)}, {ImageFormat::JPEG, codec::EncodeJPEG(picture, 90)},
      {ImageFormat::WebP, codec::EncodeWebP(picture, 100.0, 1)}, {ImageFormat::GIF, codec::EncodeGIF(picture)},
      {ImageFormat::TIFF, codec::EncodeTIFF(picture)}, {ImageFormat::JPEG2000, codec::EncodeJPEG2000(picture, 10.0)},
  };
  for (const auto& [format, whole] : files) {
    ASSERT_FALSE(codec::Decode(whole, format).isEmpty()) << int(format);
    EXPECT_TRUE(codec::Decode({}, format).isEmpty()) << int(format);
    for (std::size_t size = 1; size < whole.size(); ++size) {
      // A heap copy of exactly `size` bytes, so that a read past the end is caught by ASan.
      const Buffer cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
      const Image image = codec::Decode(cut, format);
      // OpenJPEG decodes what it has of a truncated code stream, a PPM cut inside its last
      // number still reads as numbers, a GIF without its trailer byte is complete and a JPEG
      // cut in its coded data decodes grey where it ends, as libjpeg does (one cut inside the
      // scan header may too); everything else refuses.
      if (format == ImageFormat::JPEG && size >= ScanHeader(whole).first) {
        if (size >= ScanHeader(whole).second) {
          EXPECT_FALSE(image.isEmpty()) << "JPEG at " << size;
        }
        continue;
      }
      const bool detectable = format != ImageFormat::JPEG2000 &&
                              (format != ImageFormat::PPM || size + 4 < whole.size()) &&
                              (format != ImageFormat::GIF || size + 1 < whole.size());
      if (detectable) {
        EXPECT_TRUE(image.isEmpty()) << int(format) << " at " << size;
      }
    }
  }
}

}  // namespace
}  // namespace vxl
