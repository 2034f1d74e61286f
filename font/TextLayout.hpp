#pragma once
// Text layout: left to right, a line feed starts a new line, a tab jumps to the next tab stop;
// no kerning, no wrapping. Pure arithmetic on glyph boxes, shared by drawing and measuring.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "font/GlyphCache.hpp"
#include "vxl/Geometry.hpp"

namespace vxl {

// How the characters of a text are found: false for a character that has no glyph (it then
// takes no room and draws nothing).
class GlyphLookup {
 public:
  virtual ~GlyphLookup() = default;
  virtual bool find(char32_t c, GlyphInfo& out) = 0;
};

// The glyphs already in a font's cache; counts the characters it did not have.
class CachedGlyphs final : public GlyphLookup {
 public:
  explicit CachedGlyphs(const GlyphMap& glyphs) : m_glyphs(glyphs) {}
  bool find(char32_t c, GlyphInfo& out) override {
    const GlyphInfo* glyph = m_glyphs.find(c);
    if (!glyph) {
      ++missing;
      return false;
    }
    out = *glyph;
    return true;
  }

  std::size_t missing = 0;

 private:
  const GlyphMap& m_glyphs;
};

struct LineMetrics {
  std::int32_t lineHeight = 0;  // pixels from one line's top to the next
  std::int32_t tabWidth = 0;    // distance of the tab stops; 0: a tab moves nothing
};

// The line height: the cell height times the spacing, truncated. A spacing that is not a finite
// number counts as 1. Inline: every draw asks for it.
inline std::int32_t LineHeight(std::int32_t cellHeight, double lineSpacing) {
  if (lineSpacing == 1.0) return cellHeight;  // the usual spacing; the same result, sooner
  if (!std::isfinite(lineSpacing)) lineSpacing = 1.0;
  // The conversion truncates towards zero; the clamp keeps it defined.
  return static_cast<std::int32_t>(std::clamp(cellHeight * lineSpacing, -2147483648.0, 2147483647.0));
}

// A glyph with ink and where its bitmap's top-left corner goes, relative to the text's position.
struct PlacedGlyph {
  GlyphInfo glyph;
  std::int32_t x = 0;
  std::int32_t y = 0;
  char32_t character = 0;
  std::size_t index = 0;  // of the character's first UTF-16 unit
};

namespace detail {
inline std::int32_t ToInt32(std::int64_t v) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}
}  // namespace detail

// Lays the text out from (0, 0) and returns its box: (0, 0, width, lines x line height). Each
// glyph with ink is handed to `sink` as sink(glyph, x, y, character, index), where (x, y) is
// its bitmap's top-left corner relative to the text's position and `index` the character's
// first UTF-16 unit.
//
// The pen and the line's width move together: both start at the line's start, both are pulled
// left by the first glyph's xOffset and both move by every advance and tab. The overhang of the
// last glyph with ink (the space it leaves at its right) is not part of the width, and carries
// over into the next line until another glyph with ink replaces it.
//
// A template on the lookup so that a final lookup's find() is inlined: every drawn text passes
// through here every frame.
template <class Lookup, class Sink>
Rect LayOutGlyphs(std::u16string_view text, const LineMetrics& metrics, Lookup& glyphs, Sink&& sink) {
  std::int64_t pen = 0, maxWidth = 0, overhang = 0, lineTop = 0, lines = 1;
  bool lineStart = true, afterLineFeed = false;
  for (std::size_t i = 0; i < text.size();) {
    const CharAt ch = ReadChar(text, i);
    i += ch.units;
    if (afterLineFeed) {
      ++lines;
      afterLineFeed = false;
    }
    if (!IsControl(ch.c)) {
      GlyphInfo g;
      glyphs.find(ch.c, g);
      if (lineStart) {
        pen -= g.xOffset;
        lineStart = false;
      }
      if (g.bitmapBytes > 0) {
        sink(g, detail::ToInt32(pen + g.xOffset), detail::ToInt32(lineTop + g.yOffset), ch.c, i - ch.units);
        overhang = static_cast<std::int64_t>(g.advance) - g.xOffset - g.width;
      }
      pen += g.advance;
      maxWidth = std::max(maxWidth, pen - overhang);
    } else if (ch.c == u'\n') {
      pen = 0;
      lineTop += metrics.lineHeight;
      lineStart = afterLineFeed = true;
    } else if (ch.c == u'\t') {
      if (metrics.tabWidth > 0) {
        pen = pen - pen % metrics.tabWidth + metrics.tabWidth;
        lineStart = false;
      }
      maxWidth = std::max(maxWidth, pen);
    } else {
      maxWidth = std::max(maxWidth, pen);
    }
  }
  return {0, 0, detail::ToInt32(maxWidth), detail::ToInt32(lines * metrics.lineHeight)};
}

// The same, each glyph with ink appended to `placed` when it is given.
template <class Lookup>
Rect LayOutText(std::u16string_view text, const LineMetrics& metrics, Lookup& glyphs,
                std::vector<PlacedGlyph>* placed) {
  if (!placed) return LayOutGlyphs(text, metrics, glyphs, [](const GlyphInfo&, std::int32_t, std::int32_t, char32_t, std::size_t) {});
  return LayOutGlyphs(text, metrics, glyphs,
                      [placed](const GlyphInfo& g, std::int32_t x, std::int32_t y, char32_t c, std::size_t index) {
                        // Filled field by field: a whole struct built on the stack and copied in
                        // is read back in wider pieces than it was written, which stalls the copy.
                        PlacedGlyph& p = placed->emplace_back();
                        p.glyph = g;
                        p.x = x;
                        p.y = y;
                        p.character = c;
                        p.index = index;
                      });
}

// Where a text measured as `region` at (0, 0) is drawn so that its centre is `centre`: the
// halves of its size are whole pixels, truncated.
Vec2 CenteredAt(const Vec2& centre, const Rect& region);
// Where a text of that width starts when it is centred across a window that wide.
double CenteredAcross(std::int32_t windowWidth, double width);

}  // namespace vxl
