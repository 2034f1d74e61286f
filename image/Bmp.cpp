// BMP: 8-bit paletted, 24- and 32-bit uncompressed files with a 40-byte info header; written
// as 24-bit bottom-up.
#include <array>

#include "image/Codecs.hpp"

namespace vxl::codec {
namespace {

constexpr std::size_t kHeaderSize = 54;  // file header and BITMAPINFOHEADER

std::uint64_t RowSize(std::uint64_t width, std::uint32_t bitCount) {
  return (width * (bitCount / 8) + 3) / 4 * 4;
}

}  // namespace

Image DecodeBMP(Bytes file) {
  if (file.size() < kHeaderSize) return {};
  if (ReadU32(file, 14) != 40 || ReadU32(file, 30) != 0) return {};
  const std::int64_t width = static_cast<std::int32_t>(ReadU32(file, 18));
  const std::int64_t heightField = static_cast<std::int32_t>(ReadU32(file, 22));
  const std::int64_t height = heightField < 0 ? -heightField : heightField;
  if (!WithinReaderLimit(width, height)) return RefuseSize("BMP", width, height);
  const std::uint32_t bitCount = ReadU16(file, 28);
  if (bitCount != 8 && bitCount != 24 && bitCount != 32) return {};

  // Palette entries: the "colours used" field, or all 256 when it is 0. Indices beyond the
  // stored entries read black.
  std::array<Color, 256> palette{};
  std::size_t paletteBytes = 0;
  if (bitCount == 8) {
    const std::uint32_t used = ReadU32(file, 46);
    const std::size_t entries = used == 0 || used > 256 ? 256 : used;
    paletteBytes = entries * 4;
    if (file.size() < kHeaderSize + paletteBytes) return {};
    for (std::size_t i = 0; i < entries; ++i) {
      const std::uint8_t* e = file.data() + kHeaderSize + i * 4;
      palette[i] = {e[2], e[1], e[0], 255};
    }
  }
  // The pixel data begins where the file header says, when that lies past the palette;
  // otherwise right after it (files that leave the field 0).
  std::uint64_t offset = ReadU32(file, 10);
  if (offset < kHeaderSize + paletteBytes || offset > file.size()) offset = kHeaderSize + paletteBytes;

  const std::uint64_t rowSize = RowSize(static_cast<std::uint64_t>(width), bitCount);
  if (rowSize * static_cast<std::uint64_t>(height) > file.size() - offset) return {};
  Image image = AllocateImage(width, height);
  if (image.isEmpty()) return {};
  const int bytesPerPixel = static_cast<int>(bitCount / 8);
  for (std::int64_t k = 0; k < height; ++k) {
    const std::uint8_t* row = file.data() + offset + k * rowSize;
    const auto y = static_cast<std::int32_t>(heightField > 0 ? height - 1 - k : k);
    for (std::int32_t x = 0; x < width; ++x, row += bytesPerPixel)
      image.at(x, y) = bitCount == 8 ? palette[*row] : Color(row[2], row[1], row[0], 255);
  }
  return image;
}

Buffer EncodeBMP(const Image& image) {
  const std::uint64_t rowSize = RowSize(static_cast<std::uint64_t>(image.width()), 24);
  const std::uint64_t dataSize = rowSize * static_cast<std::uint64_t>(image.height());
  if (dataSize + kHeaderSize > UINT32_MAX) return {};  // the header's sizes cannot hold it
  Buffer out;
  out.reserve(kHeaderSize + dataSize);
  out.insert(out.end(), {'B', 'M'});
  PutU32(out, static_cast<std::uint32_t>(dataSize + kHeaderSize));
  PutU32(out, 0);
  PutU32(out, kHeaderSize);
  PutU32(out, 40);
  PutU32(out, static_cast<std::uint32_t>(image.width()));
  PutU32(out, static_cast<std::uint32_t>(image.height()));
  PutU16(out, 1);   // planes
  PutU16(out, 24);  // bits per pixel
  PutU32(out, 0);   // no compression
  PutU32(out, static_cast<std::uint32_t>(dataSize));
  for (int i = 0; i < 4; ++i) PutU32(out, 0);  // resolutions, colours used and important
  const std::size_t padding = rowSize - static_cast<std::size_t>(image.width()) * 3;
  for (std::int32_t y = image.height() - 1; y >= 0; --y) {
    for (std::int32_t x = 0; x < image.width(); ++x) {
      const Color& c = image.at(x, y);
      out.insert(out.end(), {c.b, c.g, c.r});
    }
    out.insert(out.end(), padding, 0);
  }
  return out;
}

}  // namespace vxl::codec
