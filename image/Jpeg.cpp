// JPEG through TurboJPEG: decoded opaque, encoded with 4:2:0 chroma subsampling.
#include <turbojpeg.h>

#include <algorithm>
#include <climits>
#include <mutex>
#include <string>

#include "image/Codecs.hpp"
#include "vxl/Log.hpp"

namespace vxl::codec {
namespace {

// One decompressor and one compressor for the process, made on first use. TurboJPEG handles
// must not be used by two threads at once, and the log may encode a picture on a thread other
// than the one loading textures, so every use holds the lock.
class JpegHandles {
 public:
  static JpegHandles& Instance() {
    static JpegHandles handles;
    return handles;
  }
  JpegHandles(const JpegHandles&) = delete;
  JpegHandles& operator=(const JpegHandles&) = delete;
  ~JpegHandles() {
    if (m_decompressor) tjDestroy(m_decompressor);
    if (m_compressor) tjDestroy(m_compressor);
  }

  std::mutex mutex;
  tjhandle decompressor() {
    if (!m_decompressor) m_decompressor = tjInitDecompress();
    return m_decompressor;
  }
  tjhandle compressor() {
    if (!m_compressor) m_compressor = tjInitCompress();
    return m_compressor;
  }
  // After an error TurboJPEG can leave a handle mid-way through a file, refusing the next
  // one; a fresh handle is made on the next use instead.
  void discardDecompressor() {
    if (m_decompressor) tjDestroy(m_decompressor);
    m_decompressor = nullptr;
  }
  void discardCompressor() {
    if (m_compressor) tjDestroy(m_compressor);
    m_compressor = nullptr;
  }

 private:
  JpegHandles() = default;
  tjhandle m_decompressor = nullptr;
  tjhandle m_compressor = nullptr;
};

// TurboJPEG answers -1 for warnings too (stray bytes before a marker, data that ends early);
// libjpeg decodes such files whole or greys out only what is missing, so only errors fail.
// An error is logged with TurboJPEG's reason, as nothing else would tell why the picture is empty.
bool Failed(tjhandle tj, int result) {
  if (result == 0 || tjGetErrorCode(tj) == TJERR_WARNING) return false;
  Log(LogLevel::Fail, std::string("JPEG: ") + tjGetErrorStr2(tj));
  return true;
}

}  // namespace

Image DecodeJPEG(Bytes file) {
  if (file.empty() || file.size() > ULONG_MAX) return {};
  JpegHandles& handles = JpegHandles::Instance();
  std::lock_guard lock(handles.mutex);
  tjhandle tj = handles.decompressor();
  if (!tj) return {};
  int width = 0, height = 0, subsampling = 0, colourspace = 0;
  if (Failed(tj, tjDecompressHeader3(tj, file.data(), static_cast<unsigned long>(file.size()), &width, &height,
                                     &subsampling, &colourspace))) {
    handles.discardDecompressor();
    return {};
  }
  // The header alone can claim a picture of gigabytes: refuse before allocating.
  if (!WithinReaderLimit(width, height)) return {};
  Image image = AllocateImage(width, height);
  if (image.isEmpty()) return {};
  if (Failed(tj, tjDecompress2(tj, file.data(), static_cast<unsigned long>(file.size()),
                               reinterpret_cast<unsigned char*>(image.data()), width,
                               static_cast<int>(image.stride()), height, TJPF_RGBX, 0))) {
    handles.discardDecompressor();
    return {};
  }
  for (Color& c : image) c.a = 255;
  return image;
}

Buffer EncodeJPEG(const Image& image, std::int32_t quality) {
  if (image.isEmpty()) return {};
  JpegHandles& handles = JpegHandles::Instance();
  std::lock_guard lock(handles.mutex);
  tjhandle tj = handles.compressor();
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
    handles.discardCompressor();
    return {};
  }
  out.resize(size);
  return out;
}

}  // namespace vxl::codec
