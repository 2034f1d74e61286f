// The glyph cache packing texts into an atlas of exactly its size: every glyph box written must
// lie inside (AddressSanitizer sees any byte past it), through growth and fresh starts.
// Input: the first byte picks the size (1..128), the rest are UTF-16 units, cut into texts at
// every 0xFFFF unit.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "font/GlyphCache.hpp"

namespace {

using namespace vxl;

class ExactAtlas final : public GlyphAtlas {
 public:
  bool create(std::int32_t w, std::int32_t h) override {
    width = w;
    height = h;
    pixels = std::make_unique<std::uint8_t[]>(static_cast<std::size_t>(w) * h);  // no slack
    return true;
  }
  bool upload(const Rect& box, const std::uint8_t* levels, std::int32_t padding) override {
    for (std::int32_t row = 0; row < box.h; ++row)
      for (std::int32_t col = 0; col < box.w; ++col) {
        if (levels[row * (box.w + padding) + col] > 16) std::abort();
        pixels[static_cast<std::ptrdiff_t>(box.y + row) * width + box.x + col] = levels[row * (box.w + padding) + col];
      }
    return true;
  }

  std::int32_t width = 0, height = 0;
  std::unique_ptr<std::uint8_t[]> pixels;
};

platform::FontLibrary& Library() {
  static const std::unique_ptr<platform::FontLibrary> library = [] {
    auto l = platform::CreateFontLibrary();
    if (!l->init()) std::abort();
    return l;
  }();
  return *library;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const int fontSize = 1 + data[0] % 128;
  auto face = Library().openFile(VXL_FUZZ_FONT, 2 * fontSize);
  if (!face) std::abort();
  std::vector<std::uint8_t> scratch;
  GlyphSource source{*face, face->metrics(), scratch};
  GlyphCache cache;
  cache.atlasHeight = AtlasHeightForSize(fontSize);
  ExactAtlas atlas;
  std::u16string text;
  for (std::size_t i = 1; i + 1 < size; i += 2) {
    const auto unit = static_cast<char16_t>(data[i] | data[i + 1] << 8);
    if (unit != 0xFFFF) {
      text += unit;
      continue;
    }
    CacheGlyphs(cache, source, text, atlas);
    text.clear();
  }
  CacheGlyphs(cache, source, text, atlas);
  if (cache.atlasHeight > kAtlasMaxHeight) std::abort();
  for (const auto& [c, g] : cache.glyphs.entries())
    if (g.bitmapBytes && (g.x < 0 || g.y < 0 || g.x + g.width > atlas.width || g.y + g.height > atlas.height))
      std::abort();
  return 0;
}
