// TGA: uncompressed true-colour files of 24 or 32 bits; written as 32-bit top-down.
#include "image/Codecs.hpp"

namespace vxl::codec {
namespace {

// Fixed header length. An image ID of file[0] bytes follows it before the pixel data.
constexpr std::size_t kHeaderSize = 18;
constexpr std::uint8_t kTrueColour = 2;  // uncompressed; run-length and colour-mapped are not read
// Bit 5 of the descriptor byte (file[17]). When it is set, rows are stored top row first.
constexpr std::uint8_t kTopDown = 0x20;

}  // namespace

Image DecodeTGA(Bytes file) {
  if (file.size() < kHeaderSize) return {};
  const std::size_t idLength = file[0];
  const std::uint8_t depth = file[16];
  const bool topDown = (file[17] & kTopDown) != 0;
  if (file[2] != kTrueColour || (depth != 24 && depth != 32)) return {};
  const std::int64_t width = ReadU16(file, 12);
  const std::int64_t height = ReadU16(file, 14);
  if (!WithinReaderLimit(width, height)) return RefuseSize("TGA", width, height);
  const std::size_t bytesPerPixel = depth / 8;
  const std::size_t start = kHeaderSize + idLength;
  // Rejects truncated pixel data. For example, a 4x3 image at 32 bits needs 48 bytes after the
  // header and ID.
  if (start > file.size() ||
      static_cast<std::uint64_t>(width * height) * bytesPerPixel > file.size() - start)
    return {};
  Image image = AllocateImage(width, height);
  if (image.isEmpty()) return {};
  const std::uint8_t* p = file.data() + start;
  for (std::int64_t k = 0; k < height; ++k) {
    // Bottom-up files fill from the last row: with height 3, k=0 writes y=2.
    const auto y = static_cast<std::int32_t>(topDown ? k : height - 1 - k);
    // Pixels are stored as B, G, R and, for 32 bits, A. 24-bit pixels get opaque alpha 255.
    for (std::int32_t x = 0; x < width; ++x, p += bytesPerPixel)
      image.at(x, y) = {p[2], p[1], p[0], depth == 32 ? p[3] : std::uint8_t{255}};
  }
  return image;
}

Buffer EncodeTGA(const Image& image) {
  // The header holds 16-bit sizes; a larger image would be written with a wrong size.
  if (image.width() > 0xFFFF || image.height() > 0xFFFF) return {};
  Buffer out;
  out.reserve(kHeaderSize + image.byteSize());
  // Twelve header bytes: no ID, no colour map, image type 2 and a zero origin.
  out.insert(out.end(), {0, 0, kTrueColour, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  PutU16(out, static_cast<std::uint16_t>(image.width()));
  PutU16(out, static_cast<std::uint16_t>(image.height()));
  out.push_back(32);
  out.push_back(kTopDown);
  // Each pixel is written as B, G, R, A, the order DecodeTGA reads back.
  for (const Color& c : image) out.insert(out.end(), {c.b, c.g, c.r, c.a});
  return out;
}

}  // namespace vxl::codec
