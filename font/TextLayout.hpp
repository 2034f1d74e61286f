#pragma once
// Text layout: left to right, a line feed starts a new line, a tab jumps to the next tab stop;
// no kerning, no wrapping. Pure arithmetic on glyph boxes, shared by drawing and measuring.
#include <cstdint>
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
  explicit CachedGlyphs(const GlyphMap& glyphs) : glyphs_(glyphs) {}
  bool find(char32_t c, GlyphInfo& out) override {
    const GlyphInfo* glyph = glyphs_.find(c);
    if (!glyph) {
      ++missing;
      return false;
    }
    out = *glyph;
    return true;
  }

  std::size_t missing = 0;

 private:
  const GlyphMap& glyphs_;
};

struct LineMetrics {
  std::int32_t lineHeight = 0;  // pixels from one line's top to the next
  std::int32_t tabWidth = 0;    // distance of the tab stops; 0: a tab moves nothing
};

// The line height: the cell height times the spacing, truncated. A spacing that is not a finite
// number counts as 1.
std::int32_t LineHeight(std::int32_t cellHeight, double lineSpacing);

// A glyph with ink and where its bitmap's top-left corner goes, relative to the text's position.
struct PlacedGlyph {
  GlyphInfo glyph;
  std::int32_t x = 0;
  std::int32_t y = 0;
  char32_t character = 0;
  std::size_t index = 0;  // of the character's first UTF-16 unit
};

// Lays the text out from (0, 0) and returns its box: (0, 0, width, lines x line height). Each
// glyph with ink is appended to `placed` when it is given.
Rect LayOutText(std::u16string_view text, const LineMetrics& metrics, GlyphLookup& glyphs,
                std::vector<PlacedGlyph>* placed);

// Where a text measured as `region` at (0, 0) is drawn so that its centre is `centre`: the
// halves of its size are whole pixels, truncated.
Vec2 CenteredAt(const Vec2& centre, const Rect& region);
// Where a text of that width starts when it is centred across a window that wide.
double CenteredAcross(std::int32_t windowWidth, double width);

}  // namespace vxl
