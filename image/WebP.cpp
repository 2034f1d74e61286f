// WebP through libwebp: decoded as RGBA; encoded lossy with alpha, or lossless at quality 100.
#include <webp/decode.h>
#include <webp/encode.h>

#include <algorithm>
#include <cstring>

#include "image/Codecs.hpp"

namespace vxl::codec {
namespace {

int AppendToBuffer(const std::uint8_t* data, size_t size, const WebPPicture* picture) {
  auto* out = static_cast<Buffer*>(picture->custom_ptr);
  out->insert(out->end(), data, data + size);
  return 1;
}

// The picture owns what the library allocates for it; the pixels it points at stay ours.
struct Picture {
  WebPPicture picture;
  Picture() { WebPPictureInit(&picture); }
  ~Picture() { WebPPictureFree(&picture); }
};

bool Configure(WebPConfig& config, double quality, std::int32_t method) {
  // Lossless keeps the library's default effort; lossy takes the quality and the method.
  if (quality == 100.0) {
    if (!WebPConfigPreset(&config, WEBP_PRESET_DEFAULT, 75.0f)) return false;
    config.lossless = 1;
  } else {
    if (!WebPConfigPreset(&config, WEBP_PRESET_DEFAULT, static_cast<float>(quality))) return false;
    if (method == 0) config.method = 0;
    if (method == 2 || method == 3) config.method = 6;
    if (method == 3) config.pass = 10;
  }
  config.thread_level = 1;
  return true;
}

}  // namespace

Image DecodeWebP(Bytes file) {
  WebPDecoderConfig config;
  if (!WebPInitDecoderConfig(&config)) return {};
  if (WebPGetFeatures(file.data(), file.size(), &config.input) != VP8_STATUS_OK) return {};
  // The header alone can claim a picture of 16383 x 16383: refuse before decoding.
  if (!WithinReaderLimit(config.input.width, config.input.height))
    return RefuseSize("WebP", config.input.width, config.input.height);
  config.output.colorspace = MODE_RGBA;
  config.options.use_threads = 1;
  if (WebPDecode(file.data(), file.size(), &config) != VP8_STATUS_OK) return {};
  Image image = AllocateImage(config.output.width, config.output.height);
  if (!image.isEmpty() && config.output.u.RGBA.size == image.byteSize() &&
      static_cast<std::size_t>(config.output.u.RGBA.stride) == image.stride())
    std::memcpy(image.data(), config.output.u.RGBA.rgba, image.byteSize());
  else
    image.clear();
  WebPFreeDecBuffer(&config.output);
  return image;
}

Buffer EncodeWebP(const Image& image, double quality, std::int32_t method) {
  if (image.isEmpty() || image.width() > WEBP_MAX_DIMENSION || image.height() > WEBP_MAX_DIMENSION)
    return {};
  quality = std::clamp(quality, 0.0, 100.0);
  WebPConfig config;
  Picture p;
  if (!WebPConfigInit(&config) || !Configure(config, quality, method) ||
      !WebPValidateConfig(&config))
    return {};
  p.picture.width = image.width();
  p.picture.height = image.height();
  Image argb;
  if (config.lossless) {
    // Each 32-bit word reads A, R, G, B: the bytes B, G, R, A in memory.
    argb = image.swappedRB();
    p.picture.use_argb = 1;
    p.picture.argb = reinterpret_cast<std::uint32_t*>(argb.data());
    p.picture.argb_stride = argb.width();
  } else if (!WebPPictureImportRGBA(&p.picture, reinterpret_cast<const std::uint8_t*>(image.data()),
                                    static_cast<int>(image.stride()))) {
    return {};
  }
  Buffer out;
  p.picture.writer = AppendToBuffer;
  p.picture.custom_ptr = &out;
  const bool encoded = WebPEncode(&config, &p.picture) != 0;
  if (config.lossless) p.picture.argb = nullptr;  // ours, not the library's to free
  return encoded ? out : Buffer{};
}

}  // namespace vxl::codec
