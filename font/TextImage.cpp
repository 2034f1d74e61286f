// Text written into an image on the CPU: each glyph rasterised again and blended over the pixels.
#include <algorithm>

#include "font/Font.hpp"

namespace vxl {
namespace {

// Blends one coverage level over a pixel.
void BlendCoverage(Color& pixel, std::uint8_t level, const Color& color) {
  // The level is clamped to kGlyphLevels, scaled to 0–255 and weighted by the colour's alpha: a
  // full level in an opaque colour gives a = 255, so the pixel takes the colour outright.
  const std::uint32_t a = std::min<std::uint32_t>(level, platform::kGlyphLevels) * 255 / platform::kGlyphLevels * color.a / 255;
  if (a == 0) return;
  // Colour channels mix linearly by a; the alpha is composed over the pixel's own, so it never
  // falls.
  auto mix = [a](std::uint8_t src, std::uint8_t dst) { return static_cast<std::uint8_t>((src * a + dst * (255 - a)) / 255); };
  pixel.r = mix(color.r, pixel.r);
  pixel.g = mix(color.g, pixel.g);
  pixel.b = mix(color.b, pixel.b);
  pixel.a = static_cast<std::uint8_t>(a + pixel.a * (255 - a) / 255);
}

}  // namespace

void CFont::drawToImage(std::uint32_t id, Image& image, const String& text, const Point& position,
                        const Color& color) {
  const auto font = get(id);
  if (!font || image.isEmpty()) return;
  std::vector<PlacedGlyph> placed;
  MeasuredGlyphs glyphs(*font);
  LayOutText(text, {font->metrics.height, font->tabWidth}, glyphs, &placed);
  for (const PlacedGlyph& p : placed) {
    platform::GlyphMetrics m;
    // A glyph whose metrics or bitmap cannot be had is skipped; the rest of the text is still
    // drawn.
    if (!font->face->glyphMetrics(p.character, m)) continue;
    const std::uint32_t bytes = platform::GlyphBitmapBytes(m);
    // m_scratch is shared and only grows, by half again what is needed, so slightly larger glyphs
    // later need no new allocation.
    if (m_scratch.size() < bytes) m_scratch.resize(bytes + bytes / 2);
    if (!font->face->renderGlyph(p.character, m, m_scratch.data(), m_scratch.size())) continue;
    const std::int32_t stride = m.blackBoxX + platform::GlyphRowPadding(m.blackBoxX);
    for (std::int32_t row = 0; row < m.blackBoxY; ++row) {
      // Sixty-four bits keep position plus offset from wrapping; rows and columns outside the
      // image are clipped one by one.
      const std::int64_t y = static_cast<std::int64_t>(position.y) + p.y + row;
      if (y < 0 || y >= image.height()) continue;
      for (std::int32_t col = 0; col < m.blackBoxX; ++col) {
        const std::int64_t x = static_cast<std::int64_t>(position.x) + p.x + col;
        if (x < 0 || x >= image.width()) continue;
        BlendCoverage(image.at(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)),
                      m_scratch[static_cast<std::size_t>(row) * stride + col], color);
      }
    }
  }
}

}  // namespace vxl
