// The font component's text: measured, drawn into the sprite batch (at once, glyph by glyph
// through a caller's function, or laid out once to be kept), and single glyphs' atlas regions.
#include <algorithm>

#include "font/Font.hpp"
#include "font/FontAtlas.hpp"
#include "font/GlyphQuads.hpp"
#include "graphics/Sprite.hpp"

namespace vxl {
namespace {

std::u16string ToUtf16(char32_t c) {
  if (c < 0x10000) return std::u16string(1, static_cast<char16_t>(c));
  c -= 0x10000;
  return {static_cast<char16_t>(0xD800 + (c >> 10)), static_cast<char16_t>(0xDC00 + (c & 0x3FF))};
}

// Writes each glyph's quad as the layout places it.
struct GlyphQuadWriter {
  SpriteVertex* next;
  Vec2 origin;
  Color color;
  float du, dv;
  std::uint32_t count = 0;

  void operator()(const GlyphInfo& g, std::int32_t x, std::int32_t y, char32_t, std::size_t) {
    WriteGlyphQuad(next, PlaceGlyph(g, x, y, du, dv), origin, color);
    next += 4;
    ++count;
  }
};

}  // namespace

Rect CFont::region(std::uint32_t id, const String& text, double lineSpacing) {
  FontData* font = findFont(id);
  if (!font) return {};
  MeasuredGlyphs glyphs(*font);
  return LayOutText(text, {LineHeight(font->metrics.height, lineSpacing), font->tabWidth}, glyphs, nullptr);
}

RectF CFont::draw(std::uint32_t id, const String& text, const Vec2& position,
                  const FontDrawParameters& parameters) {
  // Nothing in a draw without a caller's function can release the font.
  FontData* font = findFont(id);
  if (!font) return {position.x, position.y, 0, 0};
  return drawGlyphs(*font, text, position, parameters, nullptr);
}

RectF CFont::drawWithFunction(std::uint32_t id, const String& text, const Vec2& position,
                              const FontDrawParameters& parameters, const GlyphFunction& function) {
  const auto font = get(id);
  if (!font) return {position.x, position.y, 0, 0};
  return drawGlyphs(*font, text, position, parameters, function ? &function : nullptr);
}

bool CFont::drawIntoBatch(SpriteRecorder& sprite, FontData& font, const String& text, const Vec2& position,
                          const LineMetrics& lines, const Color& color, Rect& box) {
  // A character is one UTF-16 unit at least, so the text has no more quads than units. Text
  // drawn before is laid out straight from the cache; only text with new characters is cached
  // first and laid out again.
  const auto most = static_cast<std::uint32_t>(std::min<std::size_t>(text.size(), 0xFFFFFFFF));
  for (bool cached = false;; cached = true) {
    SpriteVertex* room = sprite.reserveQuads(most);
    if (!room) return false;
    const auto [du, dv] = font.texelSize();
    GlyphQuadWriter quads{room, position, color, du, dv};
    CachedGlyphs glyphs(font.cache.glyphs);
    box = LayOutGlyphs(text, lines, glyphs, quads);
    if (glyphs.missing == 0 || cached) {
      sprite.commitQuads(font.atlas->texture(), quads.count);
      return true;
    }
    cacheGlyphs(font, text);
  }
}

RectF CFont::drawGlyphs(FontData& font, const String& text, const Vec2& position,
                        const FontDrawParameters& parameters, const GlyphFunction* function) {
  const LineMetrics lines{LineHeight(font.metrics.height, parameters.lineSpacing), font.tabWidth};
  SpriteRecorder* sprite = SpriteRecording();
  Rect box;
  if (!function && sprite && drawIntoBatch(*sprite, font, text, position, lines, parameters.color, box)) {
    // A huge text's buffer is still given back while only short texts are drawn.
    if (m_placed.capacity() > kPlacedKept && ++m_placedDraws >= kPlacedTrimDraws) shrinkPlaced();
    return Area(position, box);
  }
  // A caller's function may draw text itself: it must not see this text's glyphs change.
  std::vector<PlacedGlyph> own;
  std::vector<PlacedGlyph>& placed = function ? own : m_placed;
  std::size_t missing = 0;
  box = placeGlyphs(font, text, lines, placed, missing);
  if (sprite) {
    // The places were taken in this texture. A caller's function that draws text may grow the
    // font's atlas (a new texture) or start it afresh: this text keeps the texture and the
    // texture coordinates its places are in, and the texture lives until its frame is replayed.
    const Texture atlas = font.atlas->texture();
    const auto [du, dv] = font.texelSize();
    if (!function) {
      std::vector<GlyphQuad> quads;
      quads.reserve(placed.size());
      for (const PlacedGlyph& p : placed) quads.push_back(PlaceGlyph(p.glyph, p.x, p.y, du, dv));
      RecordQuads(*sprite, atlas, quads.data(), quads.size(), position, parameters.color);
    } else {
      for (const PlacedGlyph& p : placed) {
        GlyphDraw d{p.character, p.index, {position.x + p.x, position.y + p.y}, parameters.color, true};
        (*function)(d);
        const GlyphQuad quad = PlaceGlyph(p.glyph, 0, 0, du, dv);
        if (d.visible) RecordQuads(*sprite, atlas, &quad, 1, d.position, d.color);
      }
    }
  }
  if (!function) trimPlaced();
  return Area(position, box);
}

Rect CFont::placeGlyphs(FontData& font, const String& text, const LineMetrics& lines,
                        std::vector<PlacedGlyph>& placed, std::size_t& missing) {
  // Text drawn before is laid out straight from the cache; only text with new characters is
  // cached first and laid out again.
  placed.clear();
  CachedGlyphs glyphs(font.cache.glyphs);
  Rect box = LayOutText(text, lines, glyphs, &placed);
  missing = glyphs.missing;
  if (missing > 0) {
    cacheGlyphs(font, text);
    placed.clear();
    CachedGlyphs cached(font.cache.glyphs);
    box = LayOutText(text, lines, cached, &placed);
    missing = cached.missing;
  }
  return box;
}

bool CFont::keepLayout(std::uint32_t id, const String& text, double lineSpacing, detail::KeptLayout& kept,
                       std::shared_ptr<const FontAtlas>& atlas) {
  // A text with more glyphs than a batch holds is drawn in pieces, laid out each time: its
  // layout would only be memory held.
  if (text.size() > SpriteRecorder::kMaxBatchVertices / 4) return false;
  const auto font = get(id);
  if (!font) return false;
  const LineMetrics lines{LineHeight(font->metrics.height, lineSpacing), font->tabWidth};
  std::size_t missing = 0;
  kept.box = placeGlyphs(*font, text, lines, m_placed, missing);
  // What could not be cached now is left out for good: the text is kept as drawn now, as a
  // text made for one draw would be.
  kept.complete = missing == 0;
  const auto [du, dv] = font->texelSize();
  kept.glyphs.clear();
  for (const PlacedGlyph& p : m_placed) kept.glyphs.push_back(PlaceGlyph(p.glyph, p.x, p.y, du, dv));
  // Read after the layout: caching its glyphs may have grown the atlas or started it afresh.
  kept.atlas = font->atlas->texture();
  kept.atlasWidth = font->cache.atlasWidth;
  kept.atlasHeight = font->cache.atlasHeight;
  kept.places = font->atlas->places();
  atlas = font->atlas;
  ++m_layoutsKept;
  trimPlaced();
  return true;
}

// One huge text must not leave the vector at its size for the rest of the run: once a window
// of draws has needed far less than it holds, it is given back down to what they needed.
void CFont::shrinkPlaced() {
  if (m_placed.capacity() > 2 * m_placedPeak + kPlacedKept) {
    std::vector<PlacedGlyph> smaller;
    smaller.reserve(m_placedPeak);
    m_placed.swap(smaller);
  }
  m_placedDraws = 0;
  m_placedPeak = 0;
}

TextureRegion CFont::glyphTexture(std::uint32_t id, char32_t character) {
  const auto font = get(id);
  if (!font) return {};
  cacheGlyphs(*font, ToUtf16(character));
  const GlyphInfo* glyph = font->cache.glyphs.find(character);
  if (!glyph || glyph->bitmapBytes == 0) return {Texture(), {}, {}};
  const GlyphInfo& g = *glyph;
  const auto w = static_cast<float>(font->cache.atlasWidth), h = static_cast<float>(font->cache.atlasHeight);
  return {font->atlas->texture(), {g.x / w, g.y / h, (g.x + g.width) / w, (g.y + g.height) / h},
          {static_cast<double>(g.width), static_cast<double>(g.height)}};
}

}  // namespace vxl
