// PNG through libpng: any colour type and depth read as 8-bit RGBA; written as 8-bit RGBA.
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <string>

#include "image/Codecs.hpp"

namespace vxl::codec {
namespace {

constexpr std::size_t kSignatureSize = 8;
constexpr std::size_t kSizeEnd = 24;  // signature, IHDR length and type, width, height

// libpng reports errors by jumping back to the setjmp of the caller, its message kept as the
// reason of the refusal; warnings are dropped.
[[noreturn]] void OnError(png_structp png, png_const_charp message) {
  Refuse(std::string("PNG: ") + message);
  png_longjmp(png, 1);
}
void OnWarning(png_structp, png_const_charp) {}

struct MemoryInput {
  Bytes file;
  std::size_t pos = 0;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t length) {
  auto* in = static_cast<MemoryInput*>(png_get_io_ptr(png));
  if (length > in->file.size() - in->pos) png_error(png, "truncated");
  std::memcpy(out, in->file.data() + in->pos, length);
  in->pos += length;
}

void AppendToBuffer(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<Buffer*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

// Everything the jump may cross lives here, outside the function that calls setjmp, so
// nothing with a destructor is skipped and no local is left indeterminate.
struct ReadState {
  png_structp png = nullptr;
  png_infop info = nullptr;
  MemoryInput input;
  Image image;
  std::vector<png_bytep> rows;
  ~ReadState() { png_destroy_read_struct(&png, &info, nullptr); }
};

void SetUpTransforms(png_structp png, png_infop info) {
  const int colourType = png_get_color_type(png, info);
  const int depth = png_get_bit_depth(png, info);
  if (colourType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  if (colourType == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (depth == 16) png_set_strip_16(png);
  if (depth < 8) png_set_packing(png);
  if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA)
    png_set_gray_to_rgb(png);
  png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  double fileGamma = 0.0;
  if (png_get_gAMA(png, info, &fileGamma)) png_set_gamma(png, 2.2, fileGamma);
  png_set_interlace_handling(png);
}

// Returns false when libpng gave up; the state then holds whatever was made so far.
bool ReadPng(ReadState& s) {
  if (setjmp(png_jmpbuf(s.png))) return false;
  png_set_read_fn(s.png, &s.input, ReadFromMemory);
  png_set_sig_bytes(s.png, kSignatureSize);
  png_read_info(s.png, s.info);
  // A few bytes of header can claim a picture of gigabytes: refuse before allocating.
  if (!WithinReaderLimit(png_get_image_width(s.png, s.info), png_get_image_height(s.png, s.info))) {
    RefuseSize("PNG", png_get_image_width(s.png, s.info), png_get_image_height(s.png, s.info));
    return false;
  }
  SetUpTransforms(s.png, s.info);
  png_read_update_info(s.png, s.info);
  if (png_get_channels(s.png, s.info) != 4 || png_get_bit_depth(s.png, s.info) != 8) return false;
  s.image = AllocateImage(png_get_image_width(s.png, s.info), png_get_image_height(s.png, s.info));
  if (s.image.isEmpty()) return false;
  s.rows.resize(static_cast<std::size_t>(s.image.height()));
  for (std::size_t y = 0; y < s.rows.size(); ++y)
    s.rows[y] = reinterpret_cast<png_bytep>(s.image.data()) + y * s.image.stride();
  png_read_image(s.png, s.rows.data());
  png_read_end(s.png, nullptr);
  return true;
}

struct WriteState {
  png_structp png = nullptr;
  png_infop info = nullptr;
  Buffer out;
  ~WriteState() { png_destroy_write_struct(&png, &info); }
};

bool WritePng(WriteState& s, const Image& image, std::uint32_t filterFlags) {
  if (setjmp(png_jmpbuf(s.png))) return false;
  png_set_write_fn(s.png, &s.out, AppendToBuffer, nullptr);
  png_set_IHDR(s.png, s.info, static_cast<png_uint_32>(image.width()),
               static_cast<png_uint_32>(image.height()), 8, PNG_COLOR_TYPE_RGBA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_filter(s.png, 0, static_cast<int>(filterFlags));
  png_write_info(s.png, s.info);
  for (std::int32_t y = 0; y < image.height(); ++y)
    png_write_row(s.png, reinterpret_cast<png_const_bytep>(image.data() + y * std::size_t(image.width())));
  png_write_end(s.png, nullptr);
  return true;
}

// Chunks the loader has no use for, skipped unread: libpng would take the memory their length
// claims before finding out whether the bytes are there (4 letters and a zero each).
constexpr png_byte kSkippedChunks[] = "tEXt\0zTXt\0iTXt\0iCCP\0sPLT\0eXIf\0pCAL\0sCAL";
constexpr int kSkippedChunkCount = sizeof(kSkippedChunks) / 5;

}  // namespace

Image DecodePNG(Bytes file) {
  if (file.size() < kSignatureSize || png_sig_cmp(file.data(), 0, kSignatureSize) != 0) return {};
  // The size from the header chunk, which comes first: libpng would refuse a large one only as
  // invalid, without saying why.
  if (file.size() >= kSizeEnd && std::equal(file.begin() + 12, file.begin() + 16, "IHDR")) {
    const std::uint32_t width = png_get_uint_32(file.data() + 16);
    const std::uint32_t height = png_get_uint_32(file.data() + 20);
    if (!WithinReaderLimit(width, height)) return RefuseSize("PNG", width, height);
  }
  ReadState s;
  s.input = {file, kSignatureSize};
  s.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
  if (!s.png) return {};
  png_set_keep_unknown_chunks(s.png, PNG_HANDLE_CHUNK_NEVER, kSkippedChunks, kSkippedChunkCount);
  s.info = png_create_info_struct(s.png);
  if (!s.info || !ReadPng(s)) return {};
  return std::move(s.image);
}

Buffer EncodePNG(const Image& image, std::uint32_t filterFlags) {
  if (image.isEmpty()) return {};
  WriteState s;
  s.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
  if (!s.png) return {};
  s.info = png_create_info_struct(s.png);
  if (!s.info || !WritePng(s, image, filterFlags)) return {};
  return std::move(s.out);
}

}  // namespace vxl::codec
