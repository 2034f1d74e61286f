#pragma once
// Textures (slot 27): every GPU texture, by id. Textures from images (with or without a mip
// chain) never change; dynamic ones are rewritten whole or a rectangle at a time, and glyph
// coverage is written into the font atlas (format A8).
#include <cstdint>
#include <memory>

#include "core/Handle.hpp"
#include "platform/Gpu.hpp"
#include "vxl/Color.hpp"
#include "vxl/Geometry.hpp"
#include "vxl/Image.hpp"

namespace vxl {

// Usage numbers as the engine stores them.
enum class TextureUsage : std::int32_t {
  Default = 0,    // rewritable
  Immutable = 1,  // made from an image
};

struct GLTexture {
  platform::Gpu* gpu = nullptr;
  platform::TextureHandle texture;
  std::int32_t width = 0;
  std::int32_t height = 0;
  TextureFormat format = TextureFormat::RGBA8;
  TextureUsage usage = TextureUsage::Immutable;
  std::int32_t levels = 1;
  bool mipmapped = false;
  bool dynamic = false;
  bool valid = false;

  GLTexture() = default;
  GLTexture(const GLTexture&) = delete;
  GLTexture& operator=(const GLTexture&) = delete;
  ~GLTexture();
};

// Levels of a mip chain for an image of w x h: halving until the height (or the width) reaches 1.
std::int32_t MipLevelCount(std::int32_t width, std::int32_t height);

class IVoxilTexture {
 public:
  virtual ~IVoxilTexture() = default;
  virtual bool init(platform::Gpu& gpu) = 0;  // creates the null texture
  virtual std::uint32_t createFromImage(const Image& image, bool mipmapped) = 0;
  virtual std::uint32_t createDynamicFromImage(const Image& image) = 0;
  // 0 unless 1 <= width, height <= 8192.
  virtual std::uint32_t createDynamic(std::int32_t width, std::int32_t height, TextureFormat format) = 0;
  // A new dynamic texture of that size holding the dynamic texture `id`'s pixels in its top-left
  // corner, copied on the device, and zero elsewhere; 0 when it cannot be made (an unknown or
  // static texture, a size smaller than it or past the largest).
  virtual std::uint32_t createGrown(std::uint32_t id, std::int32_t width, std::int32_t height) = 0;
  virtual void release(std::uint32_t id) = 0;
  virtual Point size(std::uint32_t id) const = 0;
  virtual bool hasMipmaps(std::uint32_t id) const = 0;
  virtual TextureFormat format(std::uint32_t id) const = 0;
  // wait is kept for callers that would rather skip a frame than stall; writes here never fail
  // for being busy.
  virtual bool fill(std::uint32_t id, const Image& image, bool wait) = 0;
  virtual bool fill(std::uint32_t id, Color color, bool wait) = 0;
  // The part of `rect` inside the texture is written; the rest is ignored.
  virtual bool fillRegion(std::uint32_t id, const Image& image, bool wait, const Rect& rect) = 0;
  virtual bool fillRegion(std::uint32_t id, Color color, bool wait, const Rect& rect) = 0;
  // Glyph coverage (17 levels, 0..16) for `region`: region.w bytes a row, then `padding` bytes.
  virtual bool MapFont(std::uint32_t id, const Rect& region, const std::uint8_t* coverage,
                       std::int32_t padding) = 0;
  virtual void bindPixelStage(std::int32_t slot, std::uint32_t id) = 0;
  virtual void bindVertexStage(std::int32_t slot, std::uint32_t id) = 0;
  // The device's texture behind the id (the null texture's for an unknown one), for the batch
  // renderer to bind.
  virtual platform::TextureHandle deviceTexture(std::uint32_t id) const = 0;
};

class CGLTexture final : public IVoxilTexture {
 public:
  static constexpr std::int32_t kMaxSize = 8192;

  CGLTexture() : m_table(u"Texture") {}
  ~CGLTexture() override { m_table.clear(); }

  bool init(platform::Gpu& gpu) override;
  std::uint32_t createFromImage(const Image& image, bool mipmapped) override;
  std::uint32_t createDynamicFromImage(const Image& image) override;
  std::uint32_t createDynamic(std::int32_t width, std::int32_t height, TextureFormat format) override;
  std::uint32_t createGrown(std::uint32_t id, std::int32_t width, std::int32_t height) override;
  void release(std::uint32_t id) override { m_table.release(id); }
  Point size(std::uint32_t id) const override;
  bool hasMipmaps(std::uint32_t id) const override;
  TextureFormat format(std::uint32_t id) const override;
  bool fill(std::uint32_t id, const Image& image, bool wait) override;
  bool fill(std::uint32_t id, Color color, bool wait) override;
  bool fillRegion(std::uint32_t id, const Image& image, bool wait, const Rect& rect) override;
  bool fillRegion(std::uint32_t id, Color color, bool wait, const Rect& rect) override;
  bool MapFont(std::uint32_t id, const Rect& region, const std::uint8_t* coverage,
               std::int32_t padding) override;
  void bindPixelStage(std::int32_t slot, std::uint32_t id) override;
  void bindVertexStage(std::int32_t slot, std::uint32_t id) override;
  platform::TextureHandle deviceTexture(std::uint32_t id) const override;

 private:
  std::shared_ptr<GLTexture> make(const Image* image, std::int32_t width, std::int32_t height,
                                  TextureFormat format, bool mipmapped, bool dynamic);
  std::uint32_t insert(std::shared_ptr<GLTexture> texture);
  // The record, when it may be rewritten with RGBA pixels; logs why not.
  GLTexture* writable(std::uint32_t id, bool image);
  bool write(std::uint32_t id, GLTexture& texture, const Rect& rect, const Color* pixels, std::int32_t rowPixels);

  platform::Gpu* m_gpu = nullptr;
  HandleTable<GLTexture> m_table;
};

std::unique_ptr<IVoxilTexture> CreateTexture();

}  // namespace vxl
