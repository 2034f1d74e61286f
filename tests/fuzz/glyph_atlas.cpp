// The glyph cache packing texts into its atlas: every glyph box uploaded must lie inside the
// atlas and every bitmap byte it reads must be there (AddressSanitizer), through growth and
// fresh starts, and every level must be a coverage level.
// Input: the first byte picks the size (1..128), the rest are UTF-16 units, cut into texts at
// every 0xFFFF unit.
#include <sanitizer/asan_interface.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "font/GlyphCache.hpp"

namespace {

using namespace vxl;

// Every level must be a coverage level. Kept out of the coverage feedback: the fuzzer learns
// nothing from a pixel loop.
__attribute__((no_sanitize("coverage"))) bool LevelsInRange(const std::uint8_t* levels, std::size_t count) {
  std::uint8_t highest = 0;
  for (std::size_t i = 0; i < count; ++i) highest = std::max(highest, levels[i]);
  return highest <= platform::kGlyphLevels;
}

// The atlas checks what a texture upload would need: the box inside the atlas, and every byte
// of the bitmap (padded rows) readable. It keeps no pixels: copying them would cost most of an
// input and show nothing the checks do not.
class CheckedAtlas final : public GlyphAtlas {
 public:
  bool create(std::int32_t w, std::int32_t h) override {
    if (w <= 0 || h <= 0) std::abort();
    width = w;
    height = h;
    return true;
  }
  bool grow(std::int32_t w, std::int32_t h) override {
    if (w != width || h <= height) std::abort();
    height = h;
    return true;
  }
  bool upload(const Rect& box, const std::uint8_t* levels, std::int32_t padding) override {
    if (box.x < 0 || box.y < 0 || box.w < 0 || box.h < 0 || padding < 0 || box.x + box.w > width ||
        box.y + box.h > height)
      std::abort();
    if (box.w == 0 || box.h == 0) return true;
    const std::size_t bytes = static_cast<std::size_t>(box.w + padding) * (box.h - 1) + box.w;
    if (__asan_region_is_poisoned(const_cast<std::uint8_t*>(levels), bytes)) std::abort();
    return true;
  }

  std::int32_t width = 0, height = 0;
};

// What FreeType answered for each glyph at each size, kept for the run. A glyph is rasterised
// for real the first time it is asked for (its levels checked); after that its face answers with
// the same metrics and a blank bitmap of the same size: the cache never reads the pixels it
// uploads, only their size, and rasterising large glyphs again and again would take most of the
// run. The table is made once: an allocation during an input makes libFuzzer run the input a
// second time to look for a leak.
class GlyphMemory {
 public:
  struct Glyph {
    std::uint32_t key = 0;  // 0: an empty slot
    bool asked = false;
    bool metricsOk = false;
    bool rendered = false;
    platform::GlyphMetrics metrics;
  };

  // The glyph's slot, empty when it was never asked for (or forgotten when the table filled up).
  Glyph& find(int size, char32_t c) {
    const std::uint32_t key = (static_cast<std::uint32_t>(size) << 21 | static_cast<std::uint32_t>(c)) + 1;
    for (std::size_t i = Hash(key);; i = (i + 1) & (kSlots - 1)) {
      if (slots_[i].key == key) return slots_[i];
      if (slots_[i].key != 0) continue;
      if (used_ >= kSlots / 4 * 3) {  // full enough to slow every search: start afresh
        std::fill(slots_.begin(), slots_.end(), Glyph{});
        used_ = 0;
        return find(size, c);
      }
      ++used_;
      slots_[i].key = key;
      return slots_[i];
    }
  }

 private:
  static constexpr std::size_t kSlots = std::size_t{1} << 21;
  static std::size_t Hash(std::uint32_t key) { return (key * 2654435761u) & (kSlots - 1); }
  std::vector<Glyph> slots_ = std::vector<Glyph>(kSlots);
  std::size_t used_ = 0;
};

GlyphMemory& Memory() {
  static GlyphMemory memory;
  return memory;
}

class RememberingFace final : public platform::FontFace {
 public:
  RememberingFace(std::unique_ptr<platform::FontFace> face, int size) : face_(std::move(face)), size_(size) {}

  std::string familyName() const override { return face_->familyName(); }
  std::string filePath() const override { return face_->filePath(); }
  platform::FontMetrics metrics() const override { return face_->metrics(); }

  bool glyphMetrics(char32_t c, platform::GlyphMetrics& out) override {
    const GlyphMemory::Glyph& g = remember(c);
    if (!g.metricsOk) return false;
    out = g.metrics;
    return true;
  }

  // The bitmap keeps whatever it held: nothing reads it after the first rasterisation.
  bool renderGlyph(char32_t c, platform::GlyphMetrics& out, std::uint8_t*, std::size_t capacity) override {
    const GlyphMemory::Glyph& g = remember(c);
    if (!g.rendered || platform::GlyphBitmapBytes(g.metrics) > capacity) return false;
    out = g.metrics;
    return true;
  }

 private:
  const GlyphMemory::Glyph& remember(char32_t c) {
    GlyphMemory::Glyph& g = Memory().find(size_, c);
    if (g.asked) return g;
    g.asked = true;
    g.metricsOk = face_->glyphMetrics(c, g.metrics);
    if (g.metricsOk) {
      scratch_.resize(std::max<std::size_t>(scratch_.size(), platform::GlyphBitmapBytes(g.metrics)));
      platform::GlyphMetrics drawn;
      g.rendered = face_->renderGlyph(c, drawn, scratch_.data(), scratch_.size());
      if (g.rendered && !LevelsInRange(scratch_.data(), platform::GlyphBitmapBytes(drawn))) std::abort();
      if (g.rendered) g.metrics = drawn;
    }
    return g;
  }

  std::unique_ptr<platform::FontFace> face_;
  int size_;
  std::vector<std::uint8_t> scratch_;  // grows to the largest glyph of this size, and stays
};

platform::FontLibrary& Library() {
  static const std::unique_ptr<platform::FontLibrary> library = [] {
    auto l = platform::CreateFontLibrary();
    if (!l->init()) std::abort();
    return l;
  }();
  return *library;
}

// One face per size, opened when first asked for.
platform::FontFace& FaceOfSize(int size) {
  static std::array<std::unique_ptr<RememberingFace>, 129> faces;
  if (!faces[size]) {
    auto face = Library().openFile(VXL_FUZZ_FONT, 2 * size);
    if (!face) std::abort();
    faces[size] = std::make_unique<RememberingFace>(std::move(face), size);
  }
  return *faces[size];
}

// A new cache for each input that keeps its glyph table's pages from the last one, as the
// engine's cache keeps them when it starts a new atlas: allocating them afresh for every input
// took a fifth of the run.
GlyphCache& FreshCache(int fontSize) {
  static GlyphCache cache;
  GlyphMap glyphs = std::move(cache.glyphs);
  glyphs.clear();
  cache = GlyphCache{};
  cache.glyphs = std::move(glyphs);
  cache.atlasHeight = AtlasHeightForSize(fontSize);
  return cache;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const int fontSize = 1 + data[0] % 128;
  platform::FontFace& face = FaceOfSize(fontSize);
  static std::vector<std::uint8_t> scratch;  // the font's bitmap buffer, kept for its life
  GlyphSource source{face, face.metrics(), scratch};
  GlyphCache& cache = FreshCache(fontSize);
  CheckedAtlas atlas;
  std::u16string text, all;
  for (std::size_t i = 1; i + 1 < size; i += 2) {
    const auto unit = static_cast<char16_t>(data[i] | data[i + 1] << 8);
    if (unit != 0xFFFF) {
      text += unit;
      continue;
    }
    CacheGlyphs(cache, source, text, atlas);
    all += text;
    all += unit;  // keeps a surrogate at a text's end apart from the next text
    text.clear();
  }
  CacheGlyphs(cache, source, text, atlas);
  all += text;
  if (cache.atlasHeight > kAtlasMaxHeight) std::abort();
  // Only the texts' characters can be in the cache (the separators never are): each must lie
  // inside the atlas.
  for (std::size_t i = 0; i < all.size();) {
    const CharAt ch = ReadChar(all, i);
    i += ch.units;
    const GlyphInfo* g = cache.glyphs.find(ch.c);
    if (g && g->bitmapBytes && (g->x < 0 || g->y < 0 || g->x + g->width > atlas.width || g->y + g->height > atlas.height))
      std::abort();
  }
  return 0;
}
