// DDS: uncompressed 24- and 32-bit surfaces and the DXT1/3/5 block formats; written as
// uncompressed 32-bit RGBA.
#include <array>
#include <cstring>

#include "image/Codecs.hpp"
#include "vxl/Log.hpp"

namespace vxl::codec {
namespace {

// The four-byte "DDS " tag plus the 124-byte header; EncodeDDS writes exactly this many bytes
// before the pixels, and every reader reads pixel data from here on.
constexpr std::size_t kHeaderSize = 128;
// Bit of the caps2 field at offset 112 that DecodeDDS refuses.
constexpr std::uint32_t kCubeMap = 0x200;
// A 32-bit surface with this red mask is not read as four 8-bit channels; DecodeUncompressed
// returns empty for it.
constexpr std::uint32_t kTenBitRedMask = 0x3FF00000;

// Packs the four characters little-endian, first character in the lowest byte, so the result
// compares directly with ReadU32 of the header's FourCC field.
constexpr std::uint32_t FourCC(const char (&s)[5]) {
  return std::uint32_t(std::uint8_t(s[0])) | std::uint32_t(std::uint8_t(s[1])) << 8 |
         std::uint32_t(std::uint8_t(s[2])) << 16 | std::uint32_t(std::uint8_t(s[3])) << 24;
}

// 16-bit, floating-point and one- or two-channel layouts: none of them is read.
bool IsUnsupportedFourCC(std::uint32_t f) {
  return f == 34 || f == 36 || (f >= 111 && f <= 116) || f == FourCC("ATI1") ||
         f == FourCC("ATI2");
}

// Shifts each field up without filling the low bits, so a full 5-bit red of 0x1F becomes 248, not
// 255; for example 0xFFFF gives (248, 252, 248). Alpha is 0 because only r, g and b are copied
// out.
Color Expand565(std::uint16_t c) {
  return {static_cast<std::uint8_t>((c >> 11 & 0x1F) << 3),
          static_cast<std::uint8_t>((c >> 5 & 0x3F) << 2), static_cast<std::uint8_t>((c & 0x1F) << 3),
          0};
}

// The colour half of a block: writes r, g, b of the 4x4 pixels, leaves alpha alone.
void DecodeColourBlock(const std::uint8_t* block, std::array<Color, 16>& px) {
  const std::uint16_t c0 = static_cast<std::uint16_t>(block[0] | block[1] << 8);
  const std::uint16_t c1 = static_cast<std::uint16_t>(block[2] | block[3] << 8);
  const Color a = Expand565(c0);
  const Color b = Expand565(c1);
  // Weighted average rounded to nearest: mix(2, 248, 1, 0, 3) = (496 + 0 + 1) / 3 = 165.
  auto mix = [](int wa, std::uint8_t x, int wb, std::uint8_t y, int sum) {
    return static_cast<std::uint8_t>((wa * x + wb * y + sum / 2) / sum);
  };
  std::array<Color, 4> palette{a, b, {}, {}};
  // c1 < c0 gives four colours with two blends in thirds; equal or larger c1 gives one midpoint
  // and black at index 3. Alpha is untouched, so DXT1 pixels with index 3 stay opaque.
  if (c1 < c0) {
    palette[2] = {mix(2, a.r, 1, b.r, 3), mix(2, a.g, 1, b.g, 3), mix(2, a.b, 1, b.b, 3), 0};
    palette[3] = {mix(1, a.r, 2, b.r, 3), mix(1, a.g, 2, b.g, 3), mix(1, a.b, 2, b.b, 3), 0};
  } else {
    palette[2] = {mix(1, a.r, 1, b.r, 2), mix(1, a.g, 1, b.g, 2), mix(1, a.b, 1, b.b, 2), 0};
    palette[3] = {0, 0, 0, 0};
  }
  for (int row = 0; row < 4; ++row) {
    // Each row byte holds four 2-bit indices, the leftmost column in the lowest bits.
    const std::uint8_t bits = block[4 + row];
    for (int col = 0; col < 4; ++col) {
      const Color& c = palette[bits >> (2 * col) & 3];
      Color& p = px[row * 4 + col];
      p.r = c.r;
      p.g = c.g;
      p.b = c.b;
    }
  }
}

void DecodeExplicitAlpha(const std::uint8_t* block, std::array<Color, 16>& px) {
  for (int row = 0; row < 4; ++row) {
    // One little-endian 16-bit word per row, 4 bits per pixel; multiplying by 17 maps 0..15 onto
    // 0..255.
    const int word = block[2 * row] | block[2 * row + 1] << 8;
    for (int col = 0; col < 4; ++col)
      px[row * 4 + col].a = static_cast<std::uint8_t>((word >> (4 * col) & 0xF) * 17);
  }
}

void DecodeInterpolatedAlpha(const std::uint8_t* block, std::array<Color, 16>& px) {
  const int a0 = block[0];
  const int a1 = block[1];
  std::array<std::uint8_t, 8> alpha{};
  alpha[0] = static_cast<std::uint8_t>(a0);
  alpha[1] = static_cast<std::uint8_t>(a1);
  // Six interpolated levels in sevenths, truncated: a0 = 255 and a1 = 0 give alpha[2] = 1530 / 7 =
  // 218.
  if (a0 > a1) {
    for (int i = 2; i < 8; ++i) alpha[i] = static_cast<std::uint8_t>(((8 - i) * a0 + (i - 1) * a1) / 7);
  } else {
    // Otherwise four levels in fifths, with fixed 0 and 255 at indices 6 and 7.
    for (int i = 2; i < 6; ++i) alpha[i] = static_cast<std::uint8_t>(((6 - i) * a0 + (i - 1) * a1) / 5);
    alpha[6] = 0;
    alpha[7] = 255;
  }
  std::uint64_t bits = 0;
  // Six bytes make 48 bits of 3-bit indices; pixel i, in row-major order, uses bits 3i to 3i+2.
  for (int i = 0; i < 6; ++i) bits |= std::uint64_t{block[2 + i]} << (8 * i);
  for (int i = 0; i < 16; ++i) px[i].a = alpha[bits >> (3 * i) & 7];
}

enum class Dxt { One, Three, Five };

Image DecodeBlocks(Bytes data, std::uint32_t width, std::uint32_t height, Dxt kind) {
  // Rounded up to whole blocks: a width of 5 needs 2 block columns.
  const std::uint64_t blocksX = (std::uint64_t{width} + 3) / 4;
  const std::uint64_t blocksY = (std::uint64_t{height} + 3) / 4;
  const std::size_t blockSize = kind == Dxt::One ? 8 : 16;
  if (blocksX * blocksY * blockSize > data.size()) return {};  // truncated
  Image image = AllocateImage(width, height);
  if (image.isEmpty()) return {};
  // DXT1 carries no alpha: its pixels stay opaque.
  image.fill(Color(255, 255, 255, 255));
  const std::uint8_t* block = data.data();
  std::array<Color, 16> px{};
  for (std::uint64_t by = 0; by < blocksY; ++by) {
    for (std::uint64_t bx = 0; bx < blocksX; ++bx, block += blockSize) {
      // px is reused across blocks, so alpha is reset to opaque; DXT1 keeps this value.
      for (Color& p : px) p.a = 255;
      if (kind == Dxt::Three) DecodeExplicitAlpha(block, px);
      if (kind == Dxt::Five) DecodeInterpolatedAlpha(block, px);
      // In DXT3 and DXT5 the first 8 bytes are alpha and the colour half follows.
      DecodeColourBlock(kind == Dxt::One ? block : block + 8, px);
      // Pixels of partial blocks beyond the right or bottom edge are dropped.
      for (int i = 0; i < 16; ++i) {
        const std::uint64_t x = bx * 4 + i % 4;
        const std::uint64_t y = by * 4 + i / 4;
        if (x < width && y < height)
          image.at(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)) = px[i];
      }
    }
  }
  return image;
}

Image DecodeUncompressed(Bytes data, std::uint32_t width, std::uint32_t height,
                         std::uint32_t bitCount, std::uint32_t redMask, std::uint32_t blueMask) {
  const std::uint64_t pixels = std::uint64_t{width} * height;
  // Rows are taken as tightly packed BGR triples; the header's pitch is not consulted.
  if (bitCount == 24) {
    if (pixels * 3 > data.size()) return {};
    Image image = AllocateImage(width, height);
    const std::uint8_t* p = data.data();
    for (Color& c : image) {
      c = {p[2], p[1], p[0], 255};
      p += 3;
    }
    return image;
  }
  // The bytes are copied as they stand; a blue mask in the lowest byte means blue comes first,
  // hence the swap. EncodeDDS declares red there, so its files are copied without swapping.
  if (bitCount == 32 && redMask != kTenBitRedMask) {
    if (pixels * 4 > data.size()) return {};
    Image image = AllocateImage(width, height);
    if (!image.isEmpty()) std::memcpy(image.data(), data.data(), image.byteSize());
    if (blueMask == 0x000000FF) image.swapRB();
    return image;
  }
  // Other layouts record no reason, so RefusalReason reports the generic damaged-or-unsupported
  // text.
  return {};
}

}  // namespace

Image DecodeDDS(Bytes file) {
  if (file.size() < kHeaderSize) return {};
  // Height precedes width in the header; the bit count and the red and blue masks sit at offsets
  // 88, 92 and 100.
  const std::uint32_t height = ReadU32(file, 12);
  const std::uint32_t width = ReadU32(file, 16);
  const std::uint32_t fourCC = ReadU32(file, 84);
  // A cube map logs its own line, so RefuseLogged keeps a second line from being logged.
  if (ReadU32(file, 112) & kCubeMap) {
    Log(LogLevel::Fail, "ddsIO::vxl::Image Load : CubeMap は読み込めません。");
    return RefuseLogged();
  }
  if (!WithinReaderLimit(width, height)) return RefuseSize("DDS", width, height);
  const Bytes data = file.subspan(kHeaderSize);
  if (fourCC == FourCC("DXT1")) return DecodeBlocks(data, width, height, Dxt::One);
  if (fourCC == FourCC("DXT3")) return DecodeBlocks(data, width, height, Dxt::Three);
  if (fourCC == FourCC("DXT5")) return DecodeBlocks(data, width, height, Dxt::Five);
  // Any other FourCC falls through to the uncompressed reader, which goes by bit count alone.
  if (IsUnsupportedFourCC(fourCC)) return {};
  return DecodeUncompressed(data, width, height, ReadU32(file, 88), ReadU32(file, 92),
                            ReadU32(file, 100));
}

Buffer EncodeDDS(const Image& image) {
  Buffer out;
  out.reserve(kHeaderSize + image.byteSize());
  out.insert(out.end(), {'D', 'D', 'S', ' '});
  PutU32(out, 124);     // header size
  PutU32(out, 0x1007);  // caps, height, width, pixel format
  PutU32(out, static_cast<std::uint32_t>(image.height()));
  PutU32(out, static_cast<std::uint32_t>(image.width()));
  // The pitch field holds the image's stride.
  PutU32(out, static_cast<std::uint32_t>(image.stride()));
  PutU32(out, 0);  // depth
  PutU32(out, 0);  // mip map count
  for (int i = 0; i < 11; ++i) PutU32(out, 0);
  PutU32(out, 32);    // pixel format size
  PutU32(out, 0x41);  // alpha pixels, RGB
  PutU32(out, 0);     // no FourCC
  // Bit count, then the red, green, blue and alpha masks, red in the lowest byte.
  PutU32(out, 32);
  PutU32(out, 0x000000FF);
  PutU32(out, 0x0000FF00);
  PutU32(out, 0x00FF0000);
  PutU32(out, 0xFF000000);
  PutU32(out, 0x1000);  // texture
  for (int i = 0; i < 4; ++i) PutU32(out, 0);
  // The pixel buffer follows the header as it is, byteSize bytes with no conversion.
  const auto* pixels = reinterpret_cast<const std::uint8_t*>(image.data());
  out.insert(out.end(), pixels, pixels + image.byteSize());
  return out;
}

}  // namespace vxl::codec
