#pragma once
// The readers and writers of each file format, on bytes held in memory. Image::load and
// Image::save pick one by the recognised format; the fuzz target drives the readers directly.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "vxl/Image.hpp"

namespace vxl::codec {

using Bytes = std::span<const std::uint8_t>;
using Buffer = std::vector<std::uint8_t>;

// Readers: an empty image for anything unsupported, truncated or too large.
Image DecodeDDS(Bytes file);
Image DecodeBMP(Bytes file);
Image DecodeTGA(Bytes file);
Image DecodePPM(Bytes file);
Image DecodePNG(Bytes file);
Image DecodeJPEG(Bytes file);
Image DecodeJPEG2000(Bytes file);
Image DecodeWebP(Bytes file);
Image DecodeGIF(Bytes file);
Image DecodeTIFF(Bytes file);
Image Decode(Bytes file, ImageFormat format);

// Readers give the reason of a refusal here, in a few words after the format's name; Image::load
// and Image::decode log it with the file's name. Decode forgets the previous reason.
Image Refuse(std::string reason);
// A refusal the reader has logged in its own words already.
Image RefuseLogged();
// The refusal of a width or height outside the readers' size limit.
Image RefuseSize(const char* format, std::int64_t width, std::int64_t height);
// Why the last Decode on this thread gave an empty image: the reader's reason, empty when the
// reader logged its own line, or a damaged or unsupported file when it gave none.
std::string RefusalReason(ImageFormat format);

// Writers: the whole file, or an empty buffer when the image cannot be encoded.
Buffer EncodeDDS(const Image& image);
Buffer EncodeBMP(const Image& image);
Buffer EncodeTGA(const Image& image);
Buffer EncodePPM(const Image& image);
Buffer EncodePNG(const Image& image, std::uint32_t filterFlags);
Buffer EncodeJPEG(const Image& image, std::int32_t quality);
Buffer EncodeJPEG2000(const Image& image, double rate);
// Quality exactly 100 is lossless. Method setting 0 fast, 2 slowest, 3 slowest with 10
// passes, anything else the library's default.
Buffer EncodeWebP(const Image& image, double quality, std::int32_t method);
Buffer EncodeGIF(const Image& image);
Buffer EncodeTIFF(const Image& image);

// ---- Helpers shared by the hand-written codecs ----

// Little-endian fields of a header.
inline std::uint32_t ReadU32(Bytes b, std::size_t at) {
  return std::uint32_t{b[at]} | std::uint32_t{b[at + 1]} << 8 | std::uint32_t{b[at + 2]} << 16 |
         std::uint32_t{b[at + 3]} << 24;
}
inline std::uint16_t ReadU16(Bytes b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}
inline void PutU32(Buffer& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
inline void PutU16(Buffer& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

// An image of the given size, or an empty one when the size is not positive or cannot be
// allocated. Decoders check the size against their data before calling this.
Image AllocateImage(std::int64_t width, std::int64_t height);
// The size limit of readers whose few bytes can claim a large picture.
inline bool WithinReaderLimit(std::int64_t width, std::int64_t height) {
  return width >= 1 && height >= 1 && width <= kMaxImageSize && height <= kMaxImageSize;
}

}  // namespace vxl::codec
