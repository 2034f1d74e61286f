#include "font/GlyphCache.hpp"

#include <algorithm>
#include <functional>
#include <stdexcept>

namespace vxl {
namespace {

enum class Packed { Done, Failed, AtlasFull };

GlyphInfo InkFreeGlyph(const GlyphCache& cache, const platform::GlyphMetrics& m, std::int32_t ascent) {
  return {cache.penX + m.originX, cache.penY + ascent - m.originY, m.blackBoxX, m.blackBoxY,
          ascent - m.originY,     0,                                m.cellIncX, m.originX};
}

// Places one glyph with ink and uploads it; the cache learns it only once it is in the atlas.
Packed PackGlyph(GlyphCache& cache, GlyphSource& source, GlyphAtlas& atlas, char32_t c,
                 const platform::GlyphMetrics& m, std::int32_t rowsEnd) {
  const std::uint32_t bytes = platform::GlyphBitmapBytes(m);
  if (source.scratch.size() < bytes) source.scratch.resize(bytes + bytes / 2);
  platform::GlyphMetrics drawn;
  if (!source.face.renderGlyph(c, drawn, source.scratch.data(), source.scratch.size())) return Packed::Failed;
  const std::int32_t ascent = source.metrics.ascent, cellHeight = source.metrics.height;
  const std::int32_t padding = platform::GlyphRowPadding(drawn.blackBoxX);

  std::int32_t penX = cache.penX == 0 ? -drawn.originX : cache.penX - drawn.originX + 2;
  std::int32_t penY = cache.penY;
  if (penX + drawn.originX + drawn.blackBoxX + padding > cache.atlasWidth) {
    penX = -drawn.originX;
    penY += cellHeight;
  }
  // Ink above the line's top would start above the atlas in the first row.
  while (penY + ascent - drawn.originY < 0) {
    penX = -drawn.originX;
    penY += cellHeight;
  }
  // The row must take the whole cell and the whole box: a descender may reach past the cell.
  // The pen stays where it was: a text that is refused room (past rowsEnd) takes none.
  if (penY + cellHeight > rowsEnd || penY + ascent - drawn.originY + drawn.blackBoxY > rowsEnd)
    return Packed::AtlasFull;
  cache.penX = penX;
  cache.penY = penY;

  const Rect box{cache.penX + drawn.originX, cache.penY + ascent - drawn.originY, drawn.blackBoxX,
                 drawn.blackBoxY};
  cache.penX += drawn.originX + drawn.blackBoxX + 1;
  if (box.x < 0 || box.y < 0 || box.x + box.w > cache.atlasWidth || box.y + box.h > cache.atlasHeight)
    return Packed::Failed;
  if (!atlas.upload(box, source.scratch.data(), padding)) return Packed::Failed;
  cache.glyphs.set(c, {box.x, box.y, box.w, box.h, ascent - drawn.originY, static_cast<std::int32_t>(bytes),
                       drawn.cellIncX, drawn.originX});
  return Packed::Done;
}

// Packs the text's glyphs into rows that end above `rowsEnd`.
Packed PackText(GlyphCache& cache, GlyphSource& source, std::u16string_view text, GlyphAtlas& atlas,
                std::int32_t rowsEnd) {
  bool failed = false;
  for (std::size_t i = 0; i < text.size();) {
    const CharAt ch = ReadChar(text, i);
    i += ch.units;
    if (cache.glyphs.contains(ch.c)) continue;
    platform::GlyphMetrics m;
    if (!source.face.glyphMetrics(ch.c, m)) {
      failed = true;
      continue;
    }
    if (IsControl(ch.c) || platform::GlyphBitmapBytes(m) == 0) {
      cache.glyphs.set(ch.c, InkFreeGlyph(cache, m, source.metrics.ascent));
      continue;
    }
    const Packed packed = PackGlyph(cache, source, atlas, ch.c, m, rowsEnd);
    if (packed == Packed::AtlasFull) return packed;
    failed |= packed == Packed::Failed;
  }
  return failed ? Packed::Failed : Packed::Done;
}

// A text that does not fit in the largest atlas fills it only this far.
std::int32_t OversizedTextRowsEnd(const GlyphCache& cache) { return cache.atlasHeight / 4 * 3; }

bool NewAtlas(GlyphCache& cache, GlyphAtlas& atlas, std::int32_t height) {
  cache.glyphs.clear();
  cache.penX = cache.penY = 0;
  cache.atlasHeight = height;
  ++cache.generation;
  GlyphsMoved();
  cache.atlasCreated = atlas.create(cache.atlasWidth, height);
  return cache.atlasCreated;
}

}  // namespace

const GlyphInfo& GlyphMap::at(char32_t c) const {
  const GlyphInfo* glyph = find(c);
  if (!glyph) throw std::out_of_range("GlyphMap::at");
  return *glyph;
}

const GlyphInfo* GlyphMap::findAstral(char32_t c) const {
  const auto it = m_astral.find(c);
  return it == m_astral.end() ? nullptr : &it->second;
}

void GlyphMap::set(char32_t c, const GlyphInfo& glyph) {
  if (c > 0xFFFF) {
    m_size += m_astral.insert_or_assign(c, glyph).second ? 1 : 0;
    return;
  }
  std::unique_ptr<Page>& page = m_pages[c >> 8];
  if (!page) page = std::make_unique<Page>();
  m_size += page->present[c & 0xFF] ? 0 : 1;
  page->present[c & 0xFF] = true;
  page->glyphs[c & 0xFF] = glyph;
}

// Pages stay allocated: a fresh atlas is refilled at once, mostly with the same characters.
void GlyphMap::clear() {
  for (auto& page : m_pages)
    if (page) page->present.fill(false);
  m_astral.clear();
  m_size = 0;
}

std::vector<std::pair<char32_t, GlyphInfo>> GlyphMap::entries() const {
  std::vector<std::pair<char32_t, GlyphInfo>> all;
  for (std::size_t p = 0; p < m_pages.size(); ++p)
    if (m_pages[p])
      for (std::size_t i = 0; i < 256; ++i)
        if (m_pages[p]->present[i]) all.emplace_back(static_cast<char32_t>(p * 256 + i), m_pages[p]->glyphs[i]);
  for (const auto& entry : m_astral) all.push_back(entry);
  return all;
}

GlyphInfo UncachedGlyph(const platform::GlyphMetrics& m, std::int32_t ascent) {
  return {0, 0, m.blackBoxX, m.blackBoxY, ascent - m.originY,
          static_cast<std::int32_t>(platform::GlyphBitmapBytes(m)), m.cellIncX, m.originX};
}

std::int32_t AtlasHeightForSize(std::int32_t size) {
  if (size <= 16) return 160;
  if (size <= 32) return 256;
  if (size <= 64) return 384;
  return 512;
}

bool CacheGlyphs(GlyphCache& cache, GlyphSource& source, std::u16string_view text, GlyphAtlas& atlas) {
  if (!cache.atlasCreated && !NewAtlas(cache, atlas, cache.atlasHeight)) return false;
  // A text known not to fit gets what room is left of its share, and never a new atlas: drawn
  // every frame, it would otherwise start one on every draw.
  const std::size_t textHash = std::hash<std::u16string_view>{}(text);
  if (cache.oversizedText == textHash) {
    PackText(cache, source, text, atlas, OversizedTextRowsEnd(cache));
    return false;
  }
  // Set once the largest atlas has been started afresh for this text: if the text fills that
  // too, it cannot fit at all.
  bool freshAtLargest = false;
  for (;;) {
    const Packed packed = PackText(cache, source, text, atlas, cache.atlasHeight);
    if (packed != Packed::AtlasFull) return packed == Packed::Done;
    if (freshAtLargest) {
      // It takes what fits of one more fresh atlas, leaving room for the other texts of the
      // frame, which would otherwise push it out (and it them) on every frame.
      cache.oversizedText = textHash;
      if (NewAtlas(cache, atlas, cache.atlasHeight)) PackText(cache, source, text, atlas, OversizedTextRowsEnd(cache));
      return false;
    }
    const std::int32_t height = std::min(cache.atlasHeight + cache.atlasHeight / 2, kAtlasMaxHeight);
    freshAtLargest = height == kAtlasMaxHeight;
    if (!NewAtlas(cache, atlas, height)) return false;
  }
}

}  // namespace vxl
