// Feeds arbitrary bytes to one of the image decoders, then to the operations a loaded picture
// goes through next (halving for mipmaps, resizing).
#include <cstddef>
#include <cstdint>
#include <span>

#include "image/Codecs.hpp"

namespace {

constexpr vxl::ImageFormat kFormats[] = {
    vxl::ImageFormat::DDS,  vxl::ImageFormat::PNG, vxl::ImageFormat::JPEG, vxl::ImageFormat::JPEG2000,
    vxl::ImageFormat::BMP,  vxl::ImageFormat::WebP, vxl::ImageFormat::GIF, vxl::ImageFormat::TIFF,
    vxl::ImageFormat::TGA,  vxl::ImageFormat::PPM,
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const vxl::ImageFormat format = kFormats[data[0] % std::size(kFormats)];
  const std::span<const std::uint8_t> file(data + 1, size - 1);
  const vxl::Image image = vxl::codec::Decode(file, format);
  // Recognition sees the same bytes; it must agree with itself and never read past them.
  (void)vxl::DetectImageFormat(file, u"fuzz.tga");
  if (!image.isEmpty() && image.pixelCount() <= 1 << 20) {
    (void)image.halved();
    (void)image.resized(7, 5, vxl::Interpolation::Auto);
  }
  return 0;
}
