#include "font/GlyphCache.hpp"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <unordered_set>

namespace vxl {
namespace {

enum class Packed { Done, Failed, AtlasFull };

// Where the ink-free glyph would be: it takes no room, so nothing reads the place.
GlyphInfo InkFreeGlyph(const platform::GlyphMetrics& m, std::int32_t ascent) {
  return {0, 0, m.blackBoxX, m.blackBoxY, ascent - m.originY, 0, m.cellIncX, m.originX};
}

// Places one glyph with ink and uploads it; the cache learns it only once it is in the atlas.
Packed PackGlyph(GlyphCache& cache, GlyphSource& source, GlyphAtlas& atlas, char32_t c,
                 const platform::GlyphMetrics& m, std::int32_t rowsEnd) {
  const std::uint32_t bytes = platform::GlyphBitmapBytes(m);
  if (source.scratch.size() < bytes) source.scratch.resize(bytes + bytes / 2);
  platform::GlyphMetrics drawn;
  if (!source.face.renderGlyph(c, drawn, source.scratch.data(), source.scratch.size())) return Packed::Failed;
  const std::int32_t padding = platform::GlyphRowPadding(drawn.blackBoxX);
  // Wider than any atlas: no growth would make room.
  if (std::int64_t{drawn.blackBoxX} + padding > cache.atlasWidth) return Packed::Failed;
  const std::int32_t top = source.metrics.ascent - drawn.originY;
  const std::optional<Rect> box = cache.packer.place(drawn.blackBoxX, drawn.blackBoxY, top, padding, rowsEnd);
  if (!box) return Packed::AtlasFull;
  if (!atlas.upload(*box, source.scratch.data(), padding)) return Packed::Failed;
  cache.glyphs.set(c, {box->x, box->y, box->w, box->h, top, static_cast<std::int32_t>(bytes), drawn.cellIncX,
                       drawn.originX});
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
      cache.glyphs.set(ch.c, InkFreeGlyph(m, source.metrics.ascent));
      continue;
    }
    const Packed packed = PackGlyph(cache, source, atlas, ch.c, m, rowsEnd);
    if (packed == Packed::AtlasFull) return packed;
    failed |= packed == Packed::Failed;
  }
  return failed ? Packed::Failed : Packed::Done;
}

bool MissesGlyphs(const GlyphCache& cache, std::u16string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const CharAt ch = ReadChar(text, i);
    i += ch.units;
    if (!cache.glyphs.contains(ch.c)) return true;
  }
  return false;
}

// What a text too large for any atlas may fill of the largest one.
constexpr std::int32_t kOversizedRowsEnd = kAtlasMaxHeight / 4 * 3;

// Whether every glyph of the text would fit in an empty atlas of the largest size, packed as the
// cache packs them; `own` gets the text's characters. Measures only: nothing is rasterised.
bool FitsInLargestAtlas(const GlyphCache& cache, GlyphSource& source, std::u16string_view text,
                        std::unordered_set<char32_t>& own) {
  ShelfPacker empty(cache.atlasWidth, kAtlasMaxHeight, source.metrics.height);
  bool fits = true;
  for (std::size_t i = 0; i < text.size();) {
    const CharAt ch = ReadChar(text, i);
    i += ch.units;
    if (!own.insert(ch.c).second || !fits || IsControl(ch.c)) continue;
    std::int32_t w = 0, h = 0, top = 0;
    if (const GlyphInfo* g = cache.glyphs.find(ch.c)) {
      if (g->bitmapBytes == 0) continue;
      w = g->width, h = g->height, top = g->yOffset;
    } else {
      platform::GlyphMetrics m;
      if (!source.face.glyphMetrics(ch.c, m) || platform::GlyphBitmapBytes(m) == 0) continue;
      w = m.blackBoxX, h = m.blackBoxY, top = source.metrics.ascent - m.originY;
    }
    fits = empty.place(w, h, top, platform::GlyphRowPadding(w)).has_value();
  }
  return fits;
}

// Whether glyphs of other texts take room in the share an oversized text may fill.
bool OthersInShare(const GlyphCache& cache, const std::unordered_set<char32_t>& own) {
  for (const auto& [c, g] : cache.glyphs.entries())
    if (g.bitmapBytes > 0 && g.y < kOversizedRowsEnd && !own.contains(c)) return true;
  return false;
}

bool NewAtlas(GlyphCache& cache, GlyphSource& source, GlyphAtlas& atlas, std::int32_t height) {
  cache.glyphs.clear();
  cache.atlasHeight = height;
  cache.packer = ShelfPacker(cache.atlasWidth, height, source.metrics.height);
  ++cache.generation;
  cache.atlasCreated = atlas.create(cache.atlasWidth, height);
  return cache.atlasCreated;
}

// By half for a font's first two growths, which a few hundred glyphs need; a font that needs
// more is filling with a large script, and doubles from then on: every growth allocates and
// copies the whole atlas, so a cold fill of thousands of glyphs should take few of them.
std::int32_t GrownHeight(const GlyphCache& cache) {
  const std::int32_t height = cache.growths < 2 ? cache.atlasHeight + cache.atlasHeight / 2 : 2 * cache.atlasHeight;
  return std::min(height, kAtlasMaxHeight);
}

bool GrowAtlas(GlyphCache& cache, GlyphAtlas& atlas) {
  const std::int32_t height = GrownHeight(cache);
  if (!atlas.grow(cache.atlasWidth, height)) return false;
  cache.atlasHeight = height;
  cache.packer.grow(height);
  ++cache.growths;
  ++cache.generation;
  return true;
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
  if (!cache.atlasCreated && !NewAtlas(cache, source, atlas, cache.atlasHeight)) return false;
  bool startedAfresh = false;
  for (;;) {
    // Only at the largest size does it matter whether the text fits at all, and only for a text
    // with something to cache: the measure costs as much as a layout.
    std::unordered_set<char32_t> own;
    const bool oversized = cache.atlasHeight >= kAtlasMaxHeight && MissesGlyphs(cache, text) &&
                           !FitsInLargestAtlas(cache, source, text, own);
    const Packed packed = PackText(cache, source, text, atlas, oversized ? kOversizedRowsEnd : cache.atlasHeight);
    if (packed != Packed::AtlasFull) return packed == Packed::Done;
    if (oversized) {
      // Its share is full. Starting afresh helps only when other texts took some of it.
      if (startedAfresh || !OthersInShare(cache, own)) return false;
    } else if (cache.atlasHeight < kAtlasMaxHeight) {
      if (!GrowAtlas(cache, atlas)) return false;
      continue;
    } else if (startedAfresh) {
      return false;  // the text fits in an empty atlas: not reached
    }
    startedAfresh = true;
    ++cache.freshStarts;
    if (!NewAtlas(cache, source, atlas, kAtlasMaxHeight)) return false;
  }
}

}  // namespace vxl
