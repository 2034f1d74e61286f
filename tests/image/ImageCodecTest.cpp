/*
 * Round-trip and decoding tests for the image file formats, driven through Image::save,
 * Image::load, Image::decode and the codec encoders. Lossless formats must return identical
 * pixels, formats without alpha must return the same pixels made opaque, and lossy or palette
 * formats are checked within per-channel tolerances. Tests on the temporary-folder fixture write
 * real files, while the fixture tests read files produced by ImageMagick. Failure tests capture
 * the log with CaptureLog and compare its fixed message texts. One test lowers the process file
 * size limit so that writes fail part-way.
 */
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstring>

#include "ImageTestSupport.hpp"
#include "image/Codecs.hpp"

namespace vxl {
namespace {

using test::ExpectNear;
using test::ExpectQuadrants;
using test::Fixture;
using test::QuadrantPicture;
using test::ReadBytes;
using test::SamplePicture;

// True only for equal sizes and identical pixels, alpha included.
bool SamePixels(const Image& a, const Image& b) {
  return a.width() == b.width() && a.height() == b.height() && std::equal(a.begin(), a.end(), b.begin());
}

// Sets every alpha to 255, so a translucent source can be compared with what a format without
// alpha reads back.
Image Opaque(Image image) {
  for (Color& c : image) c.a = 255;
  return image;
}

bool Contains(const std::vector<std::uint8_t>& bytes, std::string_view text) {
  return std::search(bytes.begin(), bytes.end(), text.begin(), text.end()) != bytes.end();
}

// Gives these tests the temporary folder m_dir and the Path and WPath helpers used to name files
// in it.
class ImageRoundTrip : public test::TempFolderTest {};

// Formats that keep every channel exactly, alpha included.
TEST_F(ImageRoundTrip, LosslessFormatsWithAlpha) {
  // The writer is chosen by extension, so each name exercises a different encoder.
  for (const char* name : {"a.dds", "a.png", "a.tga", "a.tif"}) {
    ASSERT_TRUE(SamplePicture().save(WPath(name))) << name;
    EXPECT_TRUE(SamePixels(Image::load(WPath(name)), SamplePicture())) << name;
  }
}

TEST_F(ImageRoundTrip, FormatsWithoutAlphaLoadOpaque) {
  for (const char* name : {"a.bmp", "a.ppm"}) {
    ASSERT_TRUE(SamplePicture().save(WPath(name))) << name;
    EXPECT_TRUE(SamePixels(Image::load(WPath(name)), Opaque(SamplePicture()))) << name;
  }
}

TEST_F(ImageRoundTrip, GifKeepsColoursAndBinaryTransparency) {
  ASSERT_TRUE(SamplePicture().save(WPath("a.gif")));
  const Image loaded = Image::load(WPath("a.gif"));
  ASSERT_EQ(loaded.width(), 4);
  ASSERT_EQ(loaded.height(), 3);
  const Image source = SamplePicture();
  for (std::size_t i = 0; i < source.pixelCount(); ++i) {
    const Color s = source.data()[i];
    const Color got = loaded.data()[i];
    // GIF keeps one bit of alpha: below 128 must read back fully transparent with any colour, and
    // 128 or more must read back opaque with the exact colour.
    if (s.a < 128)
      EXPECT_EQ(got.a, 0) << i;
    else
      EXPECT_EQ(got, Color(s.r, s.g, s.b, 255)) << i;
  }
}

TEST_F(ImageRoundTrip, GifWithManyColoursIsQuantised) {
  // x × 4 and y × 4 give 64 reds and 64 greens, 4096 colours in all, more than one GIF palette can
  // hold, so the writer has to quantise.
  Image gradient(64, 64);
  for (std::int32_t y = 0; y < 64; ++y)
    for (std::int32_t x = 0; x < 64; ++x)
      gradient.at(x, y) = Color(static_cast<std::uint8_t>(x * 4), static_cast<std::uint8_t>(y * 4), 128, 255);
  ASSERT_TRUE(gradient.save(WPath("g.gif")));
  const Image loaded = Image::load(WPath("g.gif"));
  ASSERT_EQ(loaded.width(), 64);
  ExpectNear(loaded.at(40, 10), gradient.at(40, 10), 24, "quantised");
}

TEST_F(ImageRoundTrip, LossyFormatsKeepFlatAreas) {
  // 4:2:0 chroma subsampling costs saturated colours a few steps.
  ASSERT_TRUE(QuadrantPicture().save(WPath("q.jpg")));
  ExpectQuadrants(Image::load(WPath("q.jpg")), 10, "jpeg");

  // JPEG 2000 and WebP keep alpha; a translucent quadrant must come back translucent. At a
  // compression ratio of 10 JPEG 2000 needs a picture large enough to leave room for detail.
  Image picture = QuadrantPicture(64);
  for (std::int32_t y = 32; y < 64; ++y)
    for (std::int32_t x = 32; x < 64; ++x) picture.at(x, y).a = 128;
  for (const char* name : {"q.jp2", "q.webp"}) {
    ASSERT_TRUE(picture.save(WPath(name))) << name;
    ExpectQuadrants(Image::load(WPath(name)), 8, name, 64, 128);
  }
}

TEST_F(ImageRoundTrip, JpegAlwaysLoadsOpaque) {
  ASSERT_TRUE(SamplePicture().save(WPath("a.jpeg")));
  const Image loaded = Image::load(WPath("a.jpeg"));
  ASSERT_EQ(loaded.width(), 4);
  for (const Color& c : loaded) EXPECT_EQ(c.a, 255);
}

TEST(ImageWebP, QualityHundredIsLosslessBelowIsLossy) {
  const codec::Buffer lossless = codec::EncodeWebP(SamplePicture(), 100.0, 1);
  EXPECT_TRUE(Contains(lossless, "VP8L"));
  // Exact wherever a pixel can be seen; the colour under alpha 0 is the library's to choose.
  Image visible = Image::decode(lossless);
  ASSERT_EQ(visible.width(), 4);
  // Pixel (2, 1) has alpha 0 in SamplePicture, so its expected colour is copied in before the
  // exact comparison.
  visible.at(2, 1) = SamplePicture().at(2, 1);
  EXPECT_TRUE(SamePixels(visible, SamplePicture()));
  const codec::Buffer lossy = codec::EncodeWebP(QuadrantPicture(), 95.0, 1);
  EXPECT_TRUE(Contains(lossy, "VP8 "));
  EXPECT_FALSE(Contains(lossy, "VP8L"));
  // Methods 0, 2 and 3 at quality 50 must each produce output.
  for (int method : {0, 2, 3}) EXPECT_FALSE(codec::EncodeWebP(QuadrantPicture(), 50.0, method).empty());
}

TEST_F(ImageRoundTrip, SaveChoosesTheWriterByExtensionOrFormat) {
  ASSERT_TRUE(SamplePicture().save(WPath("upper.PNG")));
  // Byte 1 of the PNG signature is 'P', so the upper-case extension still selects the PNG writer.
  EXPECT_EQ(ReadBytes(Path("upper.PNG"))[1], 'P');
  // An extension that matches no format falls back to the BMP writer, whose files start with 'B',
  // 'M'.
  ASSERT_TRUE(SamplePicture().save(WPath("other.foo")));
  const auto bmp = ReadBytes(Path("other.foo"));
  EXPECT_EQ(bmp[0], 'B');
  EXPECT_EQ(bmp[1], 'M');
  // An explicit format overrides the extension.
  ASSERT_TRUE(SamplePicture().save(WPath("named.png"), ImageFormat::TGA));
  EXPECT_EQ(ReadBytes(Path("named.png"))[2], 2);  // TGA true colour, whatever the name
  // Missing folders are made on the way.
  ASSERT_TRUE(SamplePicture().save(WPath("new/folder/x.png")));
  EXPECT_EQ(Image::load(WPath("new/folder/x.png")).width(), 4);
}

TEST_F(ImageRoundTrip, FailuresAreLoggedWithTheirFixedTexts) {
  const std::string missing = Path("missing.png");
  std::string log = test::CaptureLog([&] { EXPECT_TRUE(Image::load(Utf8ToString(missing)).isEmpty()); });
  EXPECT_NE(log.find("[1] BinaryReader \"" + missing + "\" のオープンに失敗しました。"), std::string::npos) << log;
  EXPECT_NE(log.find("[1] Image::load() : ファイル\"" + missing + "\" を開けませんでした。"), std::string::npos) << log;

  // Forty 'x' bytes match no signature, so load logs only the unknown-format line.
  test::WriteBytes(Path("text.png"), std::vector<std::uint8_t>(40, 'x'));
  log = test::CaptureLog([&] { EXPECT_TRUE(Image::load(WPath("text.png")).isEmpty()); });
  EXPECT_EQ(log, "[1] Image::load() : ファイル\"" + Path("text.png") + "\" 不明な画像フォーマットです。\n");

  log = test::CaptureLog([&] { EXPECT_FALSE(Image().save(WPath("e.png"))); });
  EXPECT_EQ(log, "[1] Image::save(\"" + Path("e.png") + "\"): 空のイメージは保存できません。\n");
  // Saving an empty image fails before any file is created.
  EXPECT_FALSE(std::filesystem::exists(Path("e.png")));

  log = test::CaptureLog([&] {
    EXPECT_TRUE(Image().encodePNG().empty());
    EXPECT_TRUE(Image().encodeJPEG(90).empty());
  });
  EXPECT_EQ(log,
            "[1] Image::encodePNG(): 空のイメージはエンコードできません。\n"
            "[1] Image::encodeJPEG(): 空のイメージはエンコードできません。\n");

  // The binary writer's line where a file cannot be made; the PNG writer stays silent.
  const std::string blocked = Path("file_not_folder");
  // A regular file stands where a folder is needed, so making the target fails: the BMP path goes
  // through the binary writer, which logs, and the PNG path logs nothing.
  test::WriteBytes(blocked, {1});
  log = test::CaptureLog([&] { EXPECT_FALSE(SamplePicture().save(Utf8ToString(blocked + "/x.bmp"))); });
  EXPECT_EQ(log, "[1] BinaryWriter \"" + blocked + "/x.bmp\" のオープンに失敗しました。\n");
  log = test::CaptureLog([&] { EXPECT_FALSE(SamplePicture().save(Utf8ToString(blocked + "/x.png"))); });
  EXPECT_EQ(log, "");
}

// A write that fails part-way (here the file size limit, as a full disk would) leaves the
// picture that was there before whole, and no temporary file behind.
TEST_F(ImageRoundTrip, FailedSaveKeepsTheOldFile) {
  const std::vector<std::uint8_t> old(100, 'o');
  for (const char* name : {"kept.png", "kept.bmp", "kept.jpg"}) test::WriteBytes(Path(name), old);
  Image noise(64, 64);  // some kilobytes in every format
  std::uint32_t seed = 1;
  for (Color& c : noise) {
    // A linear congruential generator gives noise that compresses poorly, keeping every format
    // above the 1000-byte limit.
    seed = seed * 1664525u + 1013904223u;
    const auto byte = [&](int shift) { return static_cast<std::uint8_t>(seed >> shift); };
    c = Color(byte(24), byte(16), byte(8));
  }
  // Without ignoring SIGXFSZ, writing past RLIMIT_FSIZE would kill the test process; with the
  // signal ignored the write just fails.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit previous{};
  getrlimit(RLIMIT_FSIZE, &previous);
  rlimit small = previous;
  small.rlim_cur = 1000;  // every picture below is larger
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  bool saved[3] = {};
  const std::string log = test::CaptureLog([&] {
    saved[0] = noise.save(WPath("kept.png"));
    saved[1] = noise.save(WPath("kept.bmp"));
    saved[2] = noise.save(WPath("kept.jpg"));
  });
  // The old limit is restored before the folder is listed and the files are read back.
  setrlimit(RLIMIT_FSIZE, &previous);
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(m_dir)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  // Only the three original names remain, so no temporary file was left behind.
  EXPECT_EQ(names, (std::vector<std::string>{"kept.bmp", "kept.jpg", "kept.png"}));
  for (const bool s : saved) EXPECT_FALSE(s);
  for (const char* name : {"kept.png", "kept.bmp", "kept.jpg"}) EXPECT_EQ(ReadBytes(Path(name)), old) << name;
  // Only the BMP failure is required to log, through the binary writer's line.
  EXPECT_NE(log.find("BinaryWriter \"" + Path("kept.bmp") + "\""), std::string::npos) << log;
}

TEST(ImageMemoryEncoders, ProduceCompleteFiles) {
  const std::vector<std::uint8_t> png = SamplePicture().encodePNG(0xF8);
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(DetectImageFormat(png, u""), ImageFormat::PNG);
  EXPECT_TRUE(SamePixels(Image::decode(png), SamplePicture()));
  EXPECT_TRUE(SamePixels(Image::decode(SamplePicture().encodePNG(0x08)), SamplePicture()));  // "none" only

  const std::vector<std::uint8_t> best = QuadrantPicture().encodeJPEG(100);
  // Qualities outside 0..100 are still accepted: -5 gives a smaller file than 100, and 250 still
  // decodes.
  const std::vector<std::uint8_t> worst = QuadrantPicture().encodeJPEG(-5);  // clamped to 0
  EXPECT_EQ(DetectImageFormat(best, u""), ImageFormat::JPEG);
  ExpectQuadrants(Image::decode(best), 3, "quality 100");
  EXPECT_LT(worst.size(), best.size());
  EXPECT_FALSE(Image::decode(QuadrantPicture().encodeJPEG(250)).isEmpty());
}

// ---- Files written by another program (ImageMagick) ----

TEST(ImageFixtures, ReadWithTheRightPixels) {
  // Row 0 of every fixture: red, green, blue, white, all opaque.
  const Color row0[] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
  struct Case {
    const char* file;
    Color p11, p21, p31;  // the second row's last three pixels
  };
  // Formats without alpha read the translucent yellow back as opaque yellow.
  const Color opaque(255, 255, 0, 255), brown(128, 64, 32, 255);
  const Case cases[] = {
      {"magick_rgba.png", {255, 255, 0, 128}, {0, 255, 255, 0}, brown},
      {"magick.tga", {255, 255, 0, 128}, {0, 255, 255, 0}, brown},
      {"magick_bottomup.tga", {255, 255, 0, 128}, {0, 255, 255, 0}, brown},
      {"magick.tif", {255, 255, 0, 128}, {0, 255, 255, 0}, brown},
      {"magick.webp", {255, 255, 0, 128}, {0, 0, 0, 0}, brown},  // lossless drops hidden colour
      {"magick_none.dds", {255, 255, 0, 128}, {0, 255, 255, 0}, brown},
      {"magick.bmp", opaque, {0, 255, 255, 255}, brown},
      {"magick.ppm", opaque, {0, 255, 255, 255}, brown},
  };
  for (const auto& c : cases) {
    const Image image = Image::load(Utf8ToString(Fixture(c.file)));
    ASSERT_EQ(image.width(), 4) << c.file;
    ASSERT_EQ(image.height(), 2) << c.file;
    for (int x = 0; x < 4; ++x) EXPECT_EQ(image.at(x, 0), row0[x]) << c.file << " x=" << x;
    EXPECT_EQ(image.at(0, 1), Color(0, 0, 0, 255)) << c.file;
    EXPECT_EQ(image.at(1, 1), c.p11) << c.file;
    // An expected alpha of 0 means only the alpha is checked, since the colour under a hidden
    // pixel differs between writers.
    if (c.p21.a != 0) {
      EXPECT_EQ(image.at(2, 1), c.p21) << c.file;
    } else {
      EXPECT_EQ(image.at(2, 1).a, 0) << c.file;
    }
    EXPECT_EQ(image.at(3, 1), c.p31) << c.file;
  }
}

TEST(ImageFixtures, PalettedAndBinaryTransparencyFiles) {
  for (const char* file : {"magick_palette.png", "magick.gif"}) {
    const Image image = Image::load(Utf8ToString(Fixture(file)));
    ASSERT_EQ(image.width(), 4) << file;
    EXPECT_EQ(image.at(0, 0), Color(255, 0, 0, 255)) << file;
    EXPECT_EQ(image.at(3, 1), Color(128, 64, 32, 255)) << file;
    EXPECT_EQ(image.at(2, 1).a, 0) << file;  // tRNS or the transparent index
  }
  // The 16-bit grey is reduced to 8 bits and put in all three channels.
  const Image grey = Image::load(Utf8ToString(Fixture("magick_grey16.png")));
  ASSERT_EQ(grey.width(), 4);
  EXPECT_EQ(grey.at(3, 0), Color(255, 255, 255, 255));
  EXPECT_EQ(grey.at(0, 1), Color(0, 0, 0, 255));
  EXPECT_EQ(grey.at(0, 0).r, grey.at(0, 0).b);

  // 20 colours, 8 bits per pixel, palette of 256, bottom-up rows.
  const Image bmp = Image::load(Utf8ToString(Fixture("magick_palette.bmp")));
  ASSERT_EQ(bmp.width(), 5);
  ASSERT_EQ(bmp.height(), 4);
  // Pixel i sits at (i % 5, i / 5) with colour (12i, 255 - 10i, 7i): i = 19 gives (228, 65, 133)
  // at (4, 3), the last row, which a bottom-up file stores first.
  for (int i : {0, 7, 19})
    EXPECT_EQ(bmp.at(i % 5, i / 5), Color(static_cast<std::uint8_t>(i * 12), static_cast<std::uint8_t>(255 - i * 10),
                                          static_cast<std::uint8_t>(i * 7), 255)) << i;
}

TEST(ImageFixtures, LossyAndBlockCompressedFiles) {
  ExpectQuadrants(Image::load(Utf8ToString(Fixture("magick.jpg"))), 6, "jpeg");
  ExpectQuadrants(Image::load(Utf8ToString(Fixture("magick.jp2"))), 6, "jpeg 2000");
  ExpectQuadrants(Image::load(Utf8ToString(Fixture("magick_dxt1.dds"))), 8, "dxt1");  // 5:6:5
  const Image dxt5 = Image::load(Utf8ToString(Fixture("magick_dxt5.dds")));
  ASSERT_EQ(dxt5.width(), 16);
  // DXT5 stores alpha through an 8-entry table per block, so the translucent area may come back a
  // few steps off 128.
  EXPECT_EQ(dxt5.at(3, 3).a, 255);
  EXPECT_NEAR(dxt5.at(12, 3).a, 128, 3);
}

}  // namespace
}  // namespace vxl
