/*
 * Checks how image formats are picked. ImageFormatFromPath judges only by the extension of the
 * last path component, ignoring case. DetectImageFormat judges by the leading bytes and uses the
 * path only for formats whose bytes alone do not settle it. Each test walks a table of cases and
 * names the failing input.
 */
#include "ImageTestSupport.hpp"

namespace vxl {
namespace {

// Builds a file head from the given first bytes, padded with spaces to `size` bytes (16 by
// default); a smaller size cuts the head, which is how the short-head cases are made.
std::vector<std::uint8_t> Head(std::initializer_list<std::uint8_t> start, std::size_t size = 16) {
  std::vector<std::uint8_t> bytes(start);
  bytes.resize(size, 0x20);
  return bytes;
}

TEST(ImageFormat, FromTheExtensionLowerCased) {
  // The extension counts only when it follows a dot in the last component: a bare "png" and a
  // "dir.png" folder give Unspecified, while mixed case and non-ASCII names still match.
  const std::pair<std::u16string_view, ImageFormat> cases[] = {
      {u"a.dds", ImageFormat::DDS},       {u"a.PNG", ImageFormat::PNG},
      {u"a.jpg", ImageFormat::JPEG},      {u"dir/a.JPEG", ImageFormat::JPEG},
      {u"a.jp2", ImageFormat::JPEG2000},  {u"a.bmp", ImageFormat::BMP},
      {u"a.webp", ImageFormat::WebP},     {u"a.gif", ImageFormat::GIF},
      {u"a.tif", ImageFormat::TIFF},      {u"a.TIFF", ImageFormat::TIFF},
      {u"a.tga", ImageFormat::TGA},       {u"a.ppm", ImageFormat::PPM},
      {u"a.foo", ImageFormat::Unspecified}, {u"png", ImageFormat::Unspecified},
      {u"dir.png/file", ImageFormat::Unspecified}, {u"画像.Png", ImageFormat::PNG},
  };
  for (const auto& [path, format] : cases)
    EXPECT_EQ(ImageFormatFromPath(path), format) << StringToUtf8(path);
}

TEST(ImageFormat, RecognisedByTheFirstBytes) {
  struct Case {
    std::vector<std::uint8_t> head;
    std::u16string_view path;
    ImageFormat format;
  };
  // Where the bytes decide, the name is ignored (DDS bytes named x.png). A head under 16 bytes
  // gives Unspecified even with a matching name, and PPM needs both its bytes and its extension.
  const Case cases[] = {
      {Head({'D', 'D', 'S', ' '}), u"x.png", ImageFormat::DDS},
      {Head({0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}), u"x.bmp", ImageFormat::PNG},
      {Head({0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}, 15), u"x.png", ImageFormat::Unspecified},
      {Head({0xFF, 0xD8}), u"", ImageFormat::JPEG},
      {Head({0xFF, 0xC0}), u"", ImageFormat::JPEG},
      {Head({0xFF, 0xFE}), u"", ImageFormat::JPEG},
      {Head({0xFF, 0xFF}), u"", ImageFormat::Unspecified},
      {Head({0xFF, 0xBF}), u"", ImageFormat::Unspecified},
      {Head({0, 0, 0, 0x0C, 'j', 'P', ' ', ' ', 0x0D, 0x0A, 0x87, 0x0A}), u"", ImageFormat::JPEG2000},
      {Head({'B', 'M'}), u"", ImageFormat::BMP},
      {Head({'R', 'I', 'F', 'F', 1, 2, 3, 4, 'W', 'E', 'B', 'P', 'V', 'P', '8', 'L'}), u"", ImageFormat::WebP},
      {Head({'R', 'I', 'F', 'F', 1, 2, 3, 4, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' '}), u"", ImageFormat::Unspecified},
      {Head({'G', 'I', 'F', '8', '9', 'a'}), u"", ImageFormat::GIF},
      {Head({'I', 'I', 0x2A, 0}), u"", ImageFormat::TIFF},
      {Head({'M', 'M', 0, 0x2A}), u"", ImageFormat::TIFF},
      // II* followed by something else falls through to the name.
      {Head({'I', 'I', 0x2A, 1}), u"x.tga", ImageFormat::TGA},
      {Head({'I', 'I', 0x2A, 1}), u"x.tif", ImageFormat::Unspecified},
      {Head({0, 0, 2}), u"DIR/X.TGA", ImageFormat::TGA},
      {Head({'P', '3', '\n'}), u"x.PPM", ImageFormat::PPM},
      {Head({'P', '6', '\n'}), u"x.ppm", ImageFormat::Unspecified},  // raw PPM is not read
      {Head({'P', '3', '\n'}), u"x.txt", ImageFormat::Unspecified},
      {Head({'P', '3', '\n'}, 10), u"x.ppm", ImageFormat::Unspecified},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DetectImageFormat(c.head, c.path), c.format)
        << StringToUtf8(c.path) << " " << int(c.head[0]) << " " << int(c.head[1]);
}

}  // namespace
}  // namespace vxl
