#pragma once
// A font's atlas on the GPU: the A8 texture its glyph cache writes into.
#include <cstdint>

#include "font/GlyphCache.hpp"
#include "vxl/Texture.hpp"

namespace vxl {

// Each growth and each fresh start is a new texture: draws already recorded hold the old one
// until their frame has been replayed, with the texture coordinates they were made with. A
// growth copies the old pixels on the GPU, so the glyphs keep their places in the new one.
class FontAtlas final : public GlyphAtlas {
 public:
  bool create(std::int32_t width, std::int32_t height) override;
  bool grow(std::int32_t width, std::int32_t height) override;
  bool upload(const Rect& box, const std::uint8_t* levels, std::int32_t padding) override;
  // Its font is gone: the texture is let go and no layout made from it is good any more.
  void retire();

  const Texture& texture() const { return m_texture; }
  std::int32_t width() const { return m_width; }
  std::int32_t height() const { return m_height; }
  // Changes with the texture (and with retire()): a layout made at another version samples
  // another texture, or other texture coordinates.
  std::uint32_t version() const { return m_version; }
  // Changes when the glyphs' places do (a fresh start, retire()): a layout made at another
  // count must be made again, while one made at this count needs only new texture coordinates.
  std::uint32_t places() const { return m_places; }

 private:
  Texture m_texture;
  std::int32_t m_width = 0;
  std::int32_t m_height = 0;
  std::uint32_t m_version = 1;
  std::uint32_t m_places = 1;
};

}  // namespace vxl
