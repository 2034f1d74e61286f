#pragma once
// A font's glyph cache: which characters are rasterised, where their bitmaps lie in the font's
// alpha atlas, and how the atlas is packed and grown.
#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "font/ShelfPacker.hpp"
#include "platform/FontFace.hpp"
#include "vxl/Geometry.hpp"

namespace vxl {

struct GlyphInfo {
  std::int32_t x = 0;            // top-left of the bitmap in the atlas
  std::int32_t y = 0;
  std::int32_t width = 0;        // the black box
  std::int32_t height = 0;
  std::int32_t yOffset = 0;      // from the top of the text line to the bitmap's top
  std::int32_t bitmapBytes = 0;  // 0 for a glyph without ink (space, control character)
  std::int32_t advance = 0;      // how far the pen moves
  std::int32_t xOffset = 0;      // from the pen to the bitmap's left edge
};

// The glyph of a measurement that is not in the cache: its box without an atlas place.
GlyphInfo UncachedGlyph(const platform::GlyphMetrics& m, std::int32_t ascent);

constexpr bool IsControl(char32_t c) { return c <= 0x1F || (c >= 0x7F && c <= 0x9F); }

// The character at `i` and the number of UTF-16 units it takes: a surrogate pair is one
// character; a surrogate without its partner stands for itself.
struct CharAt {
  char32_t c;
  std::size_t units;
};
// Inline: every drawn character passes through it.
inline CharAt ReadChar(std::u16string_view text, std::size_t i) {
  const char16_t u = text[i];
  if (u >= 0xD800 && u <= 0xDBFF && i + 1 < text.size()) {
    const char16_t low = text[i + 1];
    if (low >= 0xDC00 && low <= 0xDFFF)
      return {0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (low - 0xDC00), 2};
  }
  return {u, 1};
}

constexpr std::int32_t kAtlasWidth = 1024;
// Taller textures are refused by some drivers; a full atlas of that height starts afresh instead
// of growing.
constexpr std::int32_t kAtlasMaxHeight = 8192;
std::int32_t AtlasHeightForSize(std::int32_t size);

// Where glyph bitmaps go: the font's alpha texture.
class GlyphAtlas {
 public:
  virtual ~GlyphAtlas() = default;
  // A new, empty atlas of this size takes the old one's place.
  virtual bool create(std::int32_t width, std::int32_t height) = 0;
  // The atlas becomes this size with every pixel it has where it was; the new part is empty.
  // False (the atlas unchanged) when it cannot.
  virtual bool grow(std::int32_t width, std::int32_t height) = 0;
  // Writes the bitmap's 17 coverage levels into the box; rows are box.w + padding bytes apart.
  virtual bool upload(const Rect& box, const std::uint8_t* levels, std::int32_t padding) = 0;
};

// Glyphs by character. Every drawn character is looked up once a frame, so the Basic
// Multilingual Plane is a two-level table (pages of 256 made on first use) rather than a hash.
class GlyphMap {
 public:
  const GlyphInfo* find(char32_t c) const {
    if (c > 0xFFFF) return findAstral(c);
    const Page* page = m_pages[c >> 8].get();
    return page && page->present[c & 0xFF] ? &page->glyphs[c & 0xFF] : nullptr;
  }
  bool contains(char32_t c) const { return find(c) != nullptr; }
  const GlyphInfo& at(char32_t c) const;  // throws std::out_of_range when missing
  void set(char32_t c, const GlyphInfo& glyph);
  void clear();
  std::size_t size() const { return m_size; }
  bool empty() const { return m_size == 0; }
  std::vector<std::pair<char32_t, GlyphInfo>> entries() const;

 private:
  struct Page {
    std::array<GlyphInfo, 256> glyphs;
    std::array<bool, 256> present{};
  };
  const GlyphInfo* findAstral(char32_t c) const;

  std::array<std::unique_ptr<Page>, 256> m_pages;
  std::unordered_map<char32_t, GlyphInfo> m_astral;
  std::size_t m_size = 0;
};

struct GlyphCache {
  GlyphMap glyphs;
  ShelfPacker packer;  // where the next glyph goes
  std::int32_t atlasWidth = kAtlasWidth;
  std::int32_t atlasHeight = 0;  // set to the font's first height before the first glyph
  bool atlasCreated = false;
  std::uint32_t generation = 0;   // atlas textures made: the first, each growth, each fresh start
  std::uint32_t freshStarts = 0;  // of the largest atlas, each forgetting every glyph
  std::uint32_t growths = 0;      // since the atlas was first made
};

// What the glyph cache needs of its font.
struct GlyphSource {
  platform::FontFace& face;
  platform::FontMetrics metrics;
  std::vector<std::uint8_t>& scratch;  // one buffer for every bitmap, grown on demand
};

// Rasterises and uploads every character of `text` that is not cached yet. A full atlas grows
// by half twice, then by double, keeping every glyph where it is, up to kAtlasMaxHeight; a full
// atlas of that height
// starts afresh, forgetting every glyph, at most once per call.
// False when a glyph could not be cached; it is then missing from the cache and the rest of the
// text is cached all the same. A text that even an empty atlas of the largest size could not
// hold takes what room is left in three quarters of the largest one and never starts it afresh
// unless other texts' glyphs sit there: drawn every frame, it would otherwise push the rest of
// the frame's text out, and they it, on every frame.
bool CacheGlyphs(GlyphCache& cache, GlyphSource& source, std::u16string_view text, GlyphAtlas& atlas);

}  // namespace vxl
