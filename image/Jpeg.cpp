// JPEG: decoded with libjpeg (opaque), encoded through TurboJPEG with 4:2:0 chroma subsampling.
// Both come from libjpeg-turbo. Decoding uses libjpeg itself, as only its error manager tells a
// warning (libjpeg carries on) from a fatal error (the picture is lost): TurboJPEG reports both
// as a warning once any warning came first.
// jpeglib.h uses size_t and FILE without including their headers.
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>
#include <turbojpeg.h>

#include <algorithm>
#include <climits>
#include <csetjmp>
#include <mutex>
#include <string>

#include "image/Codecs.hpp"

namespace vxl::codec {
namespace {

// One compressor for the process, made on first use. TurboJPEG handles must not be used by two
// threads at once, and the log may encode a picture on a thread other than the one loading
// textures, so every use holds the lock.
class JpegCompressor {
 public:
  static JpegCompressor& Instance() {
    static JpegCompressor compressor;
    return compressor;
  }
  JpegCompressor(const JpegCompressor&) = delete;
  JpegCompressor& operator=(const JpegCompressor&) = delete;
  ~JpegCompressor() {
    if (m_handle) tjDestroy(m_handle);
  }

  std::mutex mutex;
  tjhandle handle() {
    if (!m_handle) m_handle = tjInitCompress();
    return m_handle;
  }
  // After an error TurboJPEG can leave a handle mid-way through a picture; a fresh one is made
  // on the next use instead.
  void discard() {
    if (m_handle) tjDestroy(m_handle);
    m_handle = nullptr;
  }

 private:
  JpegCompressor() = default;
  tjhandle m_handle = nullptr;
};

// Each progressive scan refines the whole picture again, so a small file of thousands of scans
// decodes for minutes. Encoders write a few dozen at most; 500 is libjpeg-turbo's own bound.
constexpr int kMaxScans = 500;

// libjpeg's error manager, with the way out of a fatal error and its message.
struct JpegErrors {
  jpeg_error_mgr manager;  // first, as libjpeg hands callbacks a pointer to it
  std::jmp_buf fatal;
  char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void LeaveOnFatalError(j_common_ptr info) {
  auto* errors = reinterpret_cast<JpegErrors*>(info->err);
  (*info->err->format_message)(info, errors->message);
  std::longjmp(errors->fatal, 1);
}

// Warnings are counted by libjpeg and decoding goes on (stray bytes before a marker, coded data
// that ends early and is greyed out); they are not printed.
void IgnoreMessage(j_common_ptr) {}

void LimitScans(j_common_ptr info) {
  if (reinterpret_cast<j_decompress_ptr>(info)->input_scan_number <= kMaxScans) return;
  auto* errors = reinterpret_cast<JpegErrors*>(info->err);
  std::snprintf(errors->message, sizeof errors->message, "Progressive JPEG image has more than %d scans",
                kMaxScans);
  std::longjmp(errors->fatal, 1);
}

// Decodes `file` into `image` as RGBX; false on a fatal error, whose message is in `errors`.
// libjpeg leaves a fatal error by a jump back here, so this holds no object of its own that
// the jump would skip: the picture lives with the caller.
bool Decompress(jpeg_decompress_struct& info, JpegErrors& errors, Bytes file, Image& image) {
  if (setjmp(errors.fatal)) return false;
  jpeg_mem_src(&info, file.data(), static_cast<unsigned long>(file.size()));
  jpeg_read_header(&info, TRUE);
  // The header alone can claim a picture of gigabytes: refused before anything is allocated.
  if (!WithinReaderLimit(info.image_width, info.image_height)) {
    RefuseSize("JPEG", info.image_width, info.image_height);
    return false;
  }
  info.out_color_space = JCS_EXT_RGBX;
  jpeg_start_decompress(&info);
  image = AllocateImage(info.output_width, info.output_height);
  if (image.isEmpty()) return false;
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = reinterpret_cast<JSAMPROW>(image.data()) + image.stride() * info.output_scanline;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  return true;
}

}  // namespace

// A fresh decompressor per picture: nothing of one file is left behind for the next.
Image DecodeJPEG(Bytes file) {
  if (file.empty() || file.size() > ULONG_MAX) return {};
  JpegErrors errors{};
  jpeg_decompress_struct info{};
  info.err = jpeg_std_error(&errors.manager);
  errors.manager.error_exit = LeaveOnFatalError;
  errors.manager.output_message = IgnoreMessage;
  jpeg_progress_mgr progress{};
  progress.progress_monitor = LimitScans;
  jpeg_create_decompress(&info);
  info.progress = &progress;
  Image image;
  const bool decoded = Decompress(info, errors, file, image);
  jpeg_destroy_decompress(&info);
  if (!decoded) {
    if (errors.message[0] != '\0') Refuse(std::string("JPEG: ") + errors.message);
    return {};
  }
  for (Color& c : image) c.a = 255;
  return image;
}

Buffer EncodeJPEG(const Image& image, std::int32_t quality) {
  if (image.isEmpty()) return {};
  JpegCompressor& compressor = JpegCompressor::Instance();
  std::lock_guard lock(compressor.mutex);
  tjhandle tj = compressor.handle();
  if (!tj) return {};
  const unsigned long worstCase = tjBufSize(image.width(), image.height(), TJSAMP_420);
  if (worstCase == static_cast<unsigned long>(-1)) return {};
  Buffer out(worstCase);
  unsigned char* destination = out.data();
  unsigned long size = worstCase;
  // TJFLAG_NOREALLOC: the buffer is ours and already large enough.
  if (tjCompress2(tj, reinterpret_cast<const unsigned char*>(image.data()), image.width(),
                  static_cast<int>(image.stride()), image.height(), TJPF_RGBX, &destination, &size,
                  TJSAMP_420, std::clamp(quality, 0, 100), TJFLAG_NOREALLOC) != 0) {
    compressor.discard();
    return {};
  }
  out.resize(size);
  return out;
}

}  // namespace vxl::codec
