#include "font/TextLayout.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vxl {
namespace {

std::int32_t ToInt32(std::int64_t v) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

std::int32_t LineHeight(std::int32_t cellHeight, double lineSpacing) {
  if (!std::isfinite(lineSpacing)) lineSpacing = 1.0;
  // The conversion truncates towards zero; the clamp keeps it defined.
  return static_cast<std::int32_t>(std::clamp(cellHeight * lineSpacing, -2147483648.0, 2147483647.0));
}

// The pen and the line's width move together: both start at the line's start, both are pulled
// left by the first glyph's xOffset and both move by every advance and tab. The overhang of the
// last glyph with ink (the space it leaves at its right) is not part of the width, and carries
// over into the next line until another glyph with ink replaces it.
Rect LayOutText(std::u16string_view text, const LineMetrics& metrics, GlyphLookup& glyphs,
                std::vector<PlacedGlyph>* placed) {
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
        if (placed) placed->push_back({g, ToInt32(pen + g.xOffset), ToInt32(lineTop + g.yOffset), ch.c, i - ch.units});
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
  return {0, 0, ToInt32(maxWidth), ToInt32(lines * metrics.lineHeight)};
}

Vec2 CenteredAt(const Vec2& centre, const Rect& region) {
  return {centre.x - region.w / 2, centre.y - region.h / 2};
}

double CenteredAcross(std::int32_t windowWidth, double width) { return (windowWidth - width) * 0.5; }

}  // namespace vxl
