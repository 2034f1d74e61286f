// Files made to hurt the readers: JPEG errors that follow warnings, endless progressive scans,
// pictures or files larger than any picture the readers take, and paths that are not files.
// Every refusal is an empty image with one log line naming the file and the reason.
#include <fcntl.h>
#include <openjpeg.h>
#include <sys/stat.h>
#include <turbojpeg.h>
#include <unistd.h>

#include <cstring>

#include "ImageTestSupport.hpp"
#include "image/Codecs.hpp"

namespace vxl {
namespace {

using codec::Buffer;
using test::CaptureLog;
using test::TempFolderTest;

// ---- JPEG pieces ----

struct Segment {
  std::uint8_t marker;
  std::size_t start, end;  // from the 0xFF; a scan's end is past its coded data
};

// The segments after the start marker, walked by their lengths; a scan runs on to the next
// marker that is not a restart.
std::vector<Segment> Segments(const Buffer& jpeg) {
  std::vector<Segment> out;
  std::size_t i = 2;
  while (i + 3 < jpeg.size() && jpeg[i] == 0xFF && jpeg[i + 1] != 0xD9) {
    std::size_t end = i + 2 + (jpeg[i + 2] << 8 | jpeg[i + 3]);
    if (jpeg[i + 1] == 0xDA)
      while (end + 1 < jpeg.size() &&
             !(jpeg[end] == 0xFF && jpeg[end + 1] != 0 && (jpeg[end + 1] < 0xD0 || jpeg[end + 1] > 0xD7)))
        ++end;
    out.push_back({jpeg[i + 1], i, end});
    i = end;
  }
  return out;
}

Segment First(const Buffer& jpeg, std::uint8_t marker, int skip = 0) {
  for (const Segment& s : Segments(jpeg))
    if (s.marker == marker && skip-- == 0) return s;
  ADD_FAILURE() << "no marker " << int(marker);
  return {};
}

Image Picture(std::int32_t width, std::int32_t height) {
  Image image(width, height);
  for (std::int32_t y = 0; y < height; ++y)
    for (std::int32_t x = 0; x < width; ++x)
      image.at(x, y) = Color(static_cast<std::uint8_t>(x * 4), static_cast<std::uint8_t>(y * 5), 128);
  return image;
}

Buffer ProgressiveJpeg(const Image& image) {
  tjhandle tj = tjInitCompress();
  unsigned char* out = nullptr;
  unsigned long size = 0;
  EXPECT_EQ(tjCompress2(tj, reinterpret_cast<const unsigned char*>(image.data()), image.width(), 0, image.height(),
                        TJPF_RGBX, &out, &size, TJSAMP_420, 90, TJFLAG_PROGRESSIVE),
            0);
  Buffer jpeg(out, out + size);
  tjFree(out);
  tjDestroy(tj);
  return jpeg;
}

void SetBig16(Buffer& b, std::size_t at, std::uint16_t v) {
  b[at] = static_cast<std::uint8_t>(v >> 8);
  b[at + 1] = static_cast<std::uint8_t>(v);
}

// libjpeg warns about bytes between segments and carries on; these make it warn twice.
void AddStrayBytes(Buffer& jpeg) {
  jpeg.insert(jpeg.begin() + static_cast<std::ptrdiff_t>(First(jpeg, 0xDB).start), {0x00, 0x11});
  jpeg.insert(jpeg.begin() + 2, {0x00, 0x11});
}

// A fatal error after warnings, in the header or in a later scan, is an empty image with the
// decoder's reason in the log; nothing of it reaches the next file.
TEST(JpegErrors, FatalAfterWarningsIsRefusedAndLeavesNothingBehind) {
  const Image picture = Picture(64, 48);
  const Buffer clean = codec::EncodeJPEG(picture, 90);
  Buffer badHeader = clean;  // a quantisation table one byte short of its length
  SetBig16(badHeader, First(badHeader, 0xDB).start + 2, static_cast<std::uint16_t>(
                                                           (badHeader[First(badHeader, 0xDB).start + 2] << 8 |
                                                            badHeader[First(badHeader, 0xDB).start + 3]) - 1));
  AddStrayBytes(badHeader);
  Buffer badScan = ProgressiveJpeg(picture);  // the second scan's header has a wrong length
  SetBig16(badScan, First(badScan, 0xDA, 1).start + 2, 3);
  AddStrayBytes(badScan);
  for (const Buffer* file : {&badHeader, &badScan}) {
    Image image(1, 1);
    const std::string log = CaptureLog([&] { image = Image::decode(*file); });
    EXPECT_TRUE(image.isEmpty()) << image.width() << "x" << image.height();
    EXPECT_NE(log.find("[1] Image::decode() : 画像は読み込めません (JPEG: Bogus marker length)。"), std::string::npos)
        << log;
    const Image next = Image::decode(clean);
    EXPECT_EQ(next.width(), 64);
    EXPECT_EQ(next.height(), 48);
  }
}

// Each scan refines the whole picture again: past 500 the file is refused, below it decodes.
TEST(JpegErrors, ProgressiveScansPastFiveHundredAreRefused) {
  const Buffer progressive = ProgressiveJpeg(Picture(16, 16));
  const std::vector<Segment> segments = Segments(progressive);
  const Segment last = *std::find_if(segments.rbegin(), segments.rend(), [](const Segment& s) { return s.marker == 0xDA; });
  auto repeated = [&](int copies) {
    Buffer out(progressive.begin(), progressive.begin() + static_cast<std::ptrdiff_t>(last.end));
    for (int i = 0; i < copies; ++i)
      out.insert(out.end(), progressive.begin() + static_cast<std::ptrdiff_t>(last.start),
                 progressive.begin() + static_cast<std::ptrdiff_t>(last.end));
    out.insert(out.end(), {0xFF, 0xD9});
    return out;
  };
  EXPECT_EQ(codec::DecodeJPEG(repeated(400)).width(), 16);
  Image image;
  const std::string log = CaptureLog([&] { image = Image::decode(repeated(600)); });
  EXPECT_TRUE(image.isEmpty());
  EXPECT_NE(log.find("more than 500 scans"), std::string::npos) << log;
}

// ---- JPEG 2000 ----

// A JP2 file of `components` 8-bit components of 16 x 16, its declared size (header box and
// code stream, one tile) then set to `size` x `size`.
Buffer Jpeg2000(int components, std::uint32_t size) {
  std::vector<opj_image_cmptparm_t> params(static_cast<std::size_t>(components));
  for (auto& p : params) p = {1, 1, 16, 16, 0, 0, 8, 0, 0};
  opj_image_t* image = opj_image_create(static_cast<OPJ_UINT32>(components), params.data(), OPJ_CLRSPC_UNSPECIFIED);
  image->x1 = image->y1 = 16;
  for (int c = 0; c < components; ++c)
    for (int i = 0; i < 256; ++i) image->comps[c].data[i] = (i + c * 17) % 256;
  opj_cparameters_t cp;
  opj_set_default_encoder_parameters(&cp);
  cp.numresolution = 2;
  opj_codec_t* codec = opj_create_compress(OPJ_CODEC_JP2);
  EXPECT_TRUE(opj_setup_encoder(codec, &cp, image));
  const std::string path = std::filesystem::temp_directory_path() / ("vxl_j2k_" + std::to_string(getpid()) + ".jp2");
  opj_stream_t* stream = opj_stream_create_default_file_stream(path.c_str(), OPJ_FALSE);
  EXPECT_TRUE(opj_start_compress(codec, image, stream) && opj_encode(codec, stream) && opj_end_compress(codec, stream));
  opj_stream_destroy(stream);
  opj_destroy_codec(codec);
  opj_image_destroy(image);
  Buffer file = test::ReadBytes(path);
  std::filesystem::remove(path);
  auto find = [&](std::initializer_list<std::uint8_t> tag) {
    return static_cast<std::size_t>(std::search(file.begin(), file.end(), tag.begin(), tag.end()) - file.begin());
  };
  auto putBig32 = [&](std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) file[at + i] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
  };
  const std::size_t ihdr = find({'i', 'h', 'd', 'r'}) + 4;  // height, width
  putBig32(ihdr, size);
  putBig32(ihdr + 4, size);
  const std::size_t siz = find({0xFF, 0x51}) + 6;  // Xsiz, Ysiz, XOsiz, YOsiz, XTsiz, YTsiz
  for (std::size_t field : {0, 4, 16, 20}) putBig32(siz + field, size);
  return file;
}

// Every component is held whole while decoding: more than four of the largest size is refused
// from the header, before the decoder allocates them; a few small extra components still load.
TEST(Jpeg2000Limits, ComponentsPastWhatRgbaNeedsAreRefusedBeforeDecoding) {
  EXPECT_EQ(codec::DecodeJPEG2000(Jpeg2000(5, 16)).width(), 16);
  Image image;
  const std::string log = CaptureLog([&] { image = Image::decode(Jpeg2000(16, 8192)); });
  EXPECT_TRUE(image.isEmpty());
  EXPECT_NE(log.find("JPEG 2000: 成分 16 個の画像は大きすぎます"), std::string::npos) << log;
}

// ---- Sizes and refusals through Image::load ----

void Put32(Buffer& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

class ImageRefusals : public TempFolderTest {};

// Each refusal logs one line with the file and its reason. Sizes past 8192 are refused by every
// reader, DDS and TGA included, even with all their pixel bytes there.
TEST_F(ImageRefusals, PicturesPastTheSizeLimitAreLoggedWithFileAndReason) {
  Buffer dds = codec::EncodeDDS(Image(1, 1));
  dds.resize(128 + 100000 * 4 * 4);
  Put32(dds, 12, 4);
  Put32(dds, 16, 100000);
  Buffer tga = codec::EncodeTGA(Image(1, 1));
  tga.resize(18 + 65535 * 2 * 4);
  tga[12] = tga[13] = 0xFF;
  tga[14] = 2;
  Buffer png = codec::EncodePNG(Image(1, 1), 0xF8);
  png[16] = 0x7F;
  png[17] = png[18] = png[19] = 0xFF;  // width 2^31 - 1, the IHDR checksum mended below
  const std::uint32_t crc = static_cast<std::uint32_t>(crc32(0, png.data() + 12, 17));
  for (int i = 0; i < 4; ++i) png[29 + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
  const std::string ppm = "P3\n12345678901234567890 1\n255\n0 0 0\n";
  Buffer tiff = codec::EncodeTIFF(Image(1, 1));
  // The first directory's width entry (tag 256) made a 32-bit 2^32 - 1.
  const std::uint32_t ifd = codec::ReadU32(tiff, 4);
  for (std::size_t e = ifd + 2; e + 12 <= tiff.size(); e += 12)
    if (codec::ReadU16(tiff, e) == 256) {
      tiff[e + 2] = 4;
      Put32(tiff, e + 8, 0xFFFFFFFF);
      break;
    }
  const std::pair<std::string, Buffer> cases[] = {
      {"wide.dds", dds}, {"wide.tga", tga}, {"wide.png", png}, {"wide.ppm", Buffer(ppm.begin(), ppm.end())},
      {"wide.tif", tiff}};
  const char* reasons[] = {"DDS: 画像の大きさ 100000 x 4 は上限 8192 x 8192 を超えています",
                           "TGA: 画像の大きさ 65535 x 2 は上限", "PNG: 画像の大きさ 2147483647 x 1", "PPM: 画像の大きさ 2147483647 x 1",
                           "TIFF: 画像の大きさ 4294967295 x 1"};
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    test::WriteBytes(Path(cases[i].first), cases[i].second);
    Image image;
    const std::string log = CaptureLog([&] { image = Image::load(WPath(cases[i].first)); });
    EXPECT_TRUE(image.isEmpty()) << cases[i].first;
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_NE(log.find("[1] Image::load() : ファイル\"" + Path(cases[i].first) + "\" は読み込めません (" + reasons[i]),
              std::string::npos)
        << log;
  }
}

// A folder, a FIFO nobody writes and an endless device are refused at once, with a log line;
// huge files are refused from their first bytes and their size, without being read.
TEST_F(ImageRefusals, PathsThatAreNotPictureFilesAreRefusedWithoutReading) {
  std::filesystem::create_directory(Path("folder.png"));
  ASSERT_EQ(mkfifo(Path("fifo.png").c_str(), 0600), 0);
  auto sparse = [&](const std::string& name, const Buffer& head, off_t size) {
    test::WriteBytes(Path(name), head);
    ASSERT_EQ(truncate(Path(name).c_str(), size), 0);
  };
  sparse("zeros.png", {}, off_t{1} << 30);
  sparse("huge.png", codec::EncodePNG(Image(1, 1), 0xF8), off_t{1} << 33);
  const std::pair<std::string, std::string> cases[] = {
      {Path("folder.png"), " は通常のファイルではないため読み込めません。"},
      {Path("fifo.png"), " は通常のファイルではないため読み込めません。"},
      {"/dev/zero", " は通常のファイルではないため読み込めません。"},
      {Path("zeros.png"), " 不明な画像フォーマットです。"},
      {Path("huge.png"), " は読み込めません (ファイルの 8589934592 バイトは上限の 553648128 バイトを超えています)。"},
  };
  for (const auto& [path, reason] : cases) {
    Image image(1, 1);
    const String file = Utf8ToString(path);
    const std::string log = CaptureLog([&] { image = Image::load(file); });
    EXPECT_TRUE(image.isEmpty()) << path;
    EXPECT_NE(log.find("\"" + path + "\"" + reason), std::string::npos) << log;
  }
}

}  // namespace
}  // namespace vxl
