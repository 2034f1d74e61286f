// The platform font layer on FreeType and fontconfig, and the glyph cache's packing into an atlas
// held in memory (the same writes the texture component makes, bounds-checked here).
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "font/GlyphCache.hpp"
#include "platform/FontFace.hpp"
#include "FontFiles.hpp"

namespace vxl {
namespace {

using platform::FontFace;

class FontLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    library = platform::CreateFontLibrary();
    ASSERT_TRUE(library->init());
  }
  std::unique_ptr<platform::FontLibrary> library;
};

// An atlas in memory: every upload must lie inside it, and its bytes are kept for reading back.
class MemoryAtlas final : public GlyphAtlas {
 public:
  bool create(std::int32_t w, std::int32_t h) override {
    width = w;
    height = h;
    pixels.assign(static_cast<std::size_t>(w) * h, 0);
    ++created;
    heights.push_back(h);
    maxHeight = std::max(maxHeight, h);
    return true;
  }
  // Keeps every pixel where it was, as the texture copy on the GPU does.
  bool grow(std::int32_t w, std::int32_t h) override {
    EXPECT_EQ(w, width);
    EXPECT_GT(h, height);
    pixels.resize(static_cast<std::size_t>(w) * h, 0);
    height = h;
    ++grown;
    heights.push_back(h);
    maxHeight = std::max(maxHeight, h);
    return true;
  }
  bool upload(const Rect& box, const std::uint8_t* levels, std::int32_t padding) override {
    ++uploads;
    if (failUpload && uploads == failUpload) return false;
    EXPECT_TRUE(box.x >= 0 && box.y >= 0 && box.x + box.w <= width && box.y + box.h <= height)
        << "glyph box " << box.x << "," << box.y << " " << box.w << "x" << box.h << " outside "
        << width << "x" << height;
    if (box.x < 0 || box.y < 0 || box.x + box.w > width || box.y + box.h > height) return false;
    for (std::int32_t row = 0; row < box.h; ++row)
      for (std::int32_t col = 0; col < box.w; ++col)
        pixels[static_cast<std::size_t>(box.y + row) * width + box.x + col] = levels[row * (box.w + padding) + col];
    return true;
  }

  std::int32_t width = 0, height = 0, maxHeight = 0;
  int created = 0, grown = 0, uploads = 0, failUpload = 0;
  std::vector<std::int32_t> heights;  // of every atlas made or grown, in order
  std::vector<std::uint8_t> pixels;
};

// A font's face with the cache's bookkeeping, as the font component keeps it.
struct CachedFont {
  CachedFont(platform::FontLibrary& library, int typeface, int size)
      : face(library.openFile(test::TypefaceFile(typeface), 2 * size)) {
    if (face) source.emplace(GlyphSource{*face, face->metrics(), scratch});
    cache.atlasHeight = AtlasHeightForSize(size);
  }
  bool cacheText(std::u16string_view text) { return CacheGlyphs(cache, *source, text, atlas); }

  std::unique_ptr<FontFace> face;
  std::vector<std::uint8_t> scratch;
  std::optional<GlyphSource> source;
  GlyphCache cache;
  MemoryAtlas atlas;
};

std::u16string Kanji(int first, int count) { return test::InkedKanji(first, count); }

TEST_F(FontLibraryTest, EveryTypefaceHasACellOfTwiceTheSize) {
  for (int typeface = 0; typeface < 8; ++typeface) {
    for (int size : {1, 10, 11, 24, 30, 128}) {
      auto face = library->openFile(test::TypefaceFile(typeface), 2 * size);
      ASSERT_NE(face, nullptr) << test::kTypefaceFiles[typeface];
      const platform::FontMetrics m = face->metrics();
      EXPECT_EQ(m.height, 2 * size) << test::kTypefaceFiles[typeface] << " size " << size;
      EXPECT_EQ(m.ascent + m.descent, m.height);
      EXPECT_GT(m.ascent, m.descent) << test::kTypefaceFiles[typeface] << " size " << size;
    }
  }
  // The ink of a capital at size 30 fills most of the ascent: the em is not the cell.
  auto face = library->openFile(test::TypefaceFile(0), 60);
  platform::GlyphMetrics h;
  ASSERT_TRUE(face->glyphMetrics(U'H', h));
  EXPECT_GT(h.blackBoxY, 30);
  EXPECT_LE(h.originY, face->metrics().ascent);
}

TEST_F(FontLibraryTest, BitmapsHaveSeventeenLevelsAndPaddedRows) {
  auto face = library->openFile(test::TypefaceFile(0), 80);
  ASSERT_NE(face, nullptr);
  for (char32_t c : {U'A', U'g', U'あ', U'漢'}) {
    platform::GlyphMetrics m;
    ASSERT_TRUE(face->glyphMetrics(c, m));
    std::vector<std::uint8_t> bitmap(platform::GlyphBitmapBytes(m), 0xEE);
    platform::GlyphMetrics drawn;
    ASSERT_TRUE(face->renderGlyph(c, drawn, bitmap.data(), bitmap.size()));
    EXPECT_EQ(drawn.blackBoxX, m.blackBoxX);
    const std::int32_t stride = m.blackBoxX + platform::GlyphRowPadding(m.blackBoxX);
    EXPECT_EQ(stride % 4, 0);
    std::set<int> levels;
    for (std::int32_t row = 0; row < m.blackBoxY; ++row)
      for (std::int32_t col = 0; col < stride; ++col) {
        const int level = bitmap[row * stride + col];
        if (col >= m.blackBoxX) {
          EXPECT_EQ(level, 0) << "padding byte";
        }
        levels.insert(level);
      }
    EXPECT_LE(*levels.rbegin(), 16);
    EXPECT_TRUE(levels.contains(16)) << "full coverage inside the strokes";
    EXPECT_GE(levels.size(), 5u) << "grey edges, not a black-and-white bitmap";
    // A buffer one byte short is refused, not overrun.
    EXPECT_FALSE(face->renderGlyph(c, drawn, bitmap.data(), bitmap.size() - 1));
  }
  platform::GlyphMetrics space;
  ASSERT_TRUE(face->glyphMetrics(U' ', space));
  EXPECT_EQ(platform::GlyphBitmapBytes(space), 0u);
  EXPECT_GT(space.cellIncX, 0);
}

TEST_F(FontLibraryTest, NamesResolveThroughFontconfigAndPrivateFiles) {
  // A face that does not exist is stood in for by one with Japanese glyphs.
  auto standIn = library->open("No Such Face 123", 48);
  ASSERT_NE(standIn, nullptr);
  platform::GlyphMetrics m;
  ASSERT_TRUE(standIn->glyphMetrics(U'あ', m));
  EXPECT_GT(m.blackBoxX, 0);
  EXPECT_EQ(standIn->metrics().height, 48);

  // A privately added file is found by its family name.
  ASSERT_TRUE(library->addPrivateFile(test::TypefaceFile(1)));
  auto added = library->open("M PLUS 1", 40);
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->familyName(), "M PLUS 1");

  EXPECT_FALSE(library->addPrivateFile("/nonexistent/font.ttf"));
  EXPECT_FALSE(library->addPrivateFile(test::BuiltRunDir().string() + "/engine/VoxilVersion"));
  EXPECT_EQ(library->openFile("/nonexistent/font.ttf", 20), nullptr);
  EXPECT_EQ(library->openFile(test::BuiltRunDir().string() + "/engine/VoxilVersion", 20), nullptr);
}

TEST(AtlasHeight, FollowsTheSize) {
  const std::pair<int, int> cases[] = {{1, 160}, {16, 160}, {17, 256}, {32, 256},
                                       {33, 384}, {64, 384}, {65, 512}, {128, 512}};
  for (auto [size, height] : cases) EXPECT_EQ(AtlasHeightForSize(size), height) << "size " << size;
}

TEST(ReadChar, SurrogatePairsAreOneCharacter) {
  const std::u16string text = u"a\U0002000B\xD800" u"b";
  EXPECT_EQ(ReadChar(text, 0).c, U'a');
  EXPECT_EQ(ReadChar(text, 1).c, U'\U0002000B');
  EXPECT_EQ(ReadChar(text, 1).units, 2u);
  EXPECT_EQ(ReadChar(text, 3).c, char32_t{0xD800});  // alone: stands for itself
  EXPECT_EQ(ReadChar(text, 3).units, 1u);
  EXPECT_EQ(ReadChar(u"\xD800", 0).units, 1u);        // a high surrogate at the very end
}

class GlyphCacheTest : public FontLibraryTest {};

TEST_F(GlyphCacheTest, PacksGlyphsThreePixelsApartAndSkipsInkFreeCharacters) {
  CachedFont font(*library, 0, 30);
  ASSERT_TRUE(font.face);
  ASSERT_TRUE(font.cacheText(u"A \t\nBC"));
  const auto& g = font.cache.glyphs;
  EXPECT_EQ(font.atlas.created, 1);
  EXPECT_EQ(font.atlas.height, 256);
  EXPECT_EQ(g.at(U'A').x, 0);
  // Space, tab and line feed take no atlas room: B follows A as if they were not there.
  EXPECT_EQ(g.at(U'B').x, g.at(U'A').x + g.at(U'A').width + 3);
  EXPECT_EQ(g.at(U'C').x, g.at(U'B').x + g.at(U'B').width + 3);
  EXPECT_EQ(g.at(U' ').bitmapBytes, 0);
  EXPECT_GT(g.at(U' ').advance, 0);
  EXPECT_EQ(g.at(U'\n').bitmapBytes, 0);
  EXPECT_EQ(font.atlas.uploads, 3);
  // The glyph's place: its top is ascent - origin y below the row's top.
  platform::GlyphMetrics a;
  ASSERT_TRUE(font.face->glyphMetrics(U'A', a));
  EXPECT_EQ(g.at(U'A').yOffset, font.face->metrics().ascent - a.originY);
  EXPECT_EQ(g.at(U'A').y, g.at(U'A').yOffset);
  EXPECT_EQ(g.at(U'A').advance, a.cellIncX);
  // Cached glyphs are not uploaded again.
  ASSERT_TRUE(font.cacheText(u"CBA"));
  EXPECT_EQ(font.atlas.uploads, 3);
  // The atlas holds the glyph's coverage at its place, scaled 0..16.
  const GlyphInfo& b = g.at(U'B');
  int ink = 0;
  for (int row = 0; row < b.height; ++row)
    for (int col = 0; col < b.width; ++col) ink += font.atlas.pixels[(b.y + row) * font.atlas.width + b.x + col] == 16;
  EXPECT_GT(ink, b.width);
}

TEST_F(GlyphCacheTest, NewRowsStartAtTheLeftEdge) {
  CachedFont font(*library, 0, 30);
  ASSERT_TRUE(font.cacheText(Kanji(0, 40)));
  const std::int32_t cell = font.face->metrics().height;
  int rowsStarted = 0;
  for (const auto& [c, g] : font.cache.glyphs.entries()) {
    if (g.bitmapBytes == 0) continue;
    // Each row is one cell high, and its first glyph's box starts at x = 0.
    const std::int32_t rowTop = g.y - g.yOffset;
    EXPECT_EQ(rowTop % cell, 0);
    if (g.x == 0) ++rowsStarted;
  }
  EXPECT_GE(rowsStarted, 2);
}

// Descenders in the atlas's last row: the whole box must fit, not only its top-left corner.
TEST_F(GlyphCacheTest, GrowsByHalfAndNeverWritesPastTheAtlas) {
  CachedFont font(*library, 0, 16);
  ASSERT_EQ(font.cache.atlasHeight, 160);
  // Chunks of descenders and kanji until the atlas has grown twice.
  for (int chunk = 0; font.atlas.heights.size() < 3 && chunk < 40; ++chunk) {
    std::u16string text;
    const std::u16string kanji = Kanji(chunk * 25, 25);
    for (int i = 0; i < 25; ++i) text += u"gjpqy"[i % 5], text += kanji[i];
    ASSERT_TRUE(font.cacheText(text));
    // Whether or not it grew the atlas, every character of the text is in it now.
    for (std::size_t i = 0; i < text.size(); ++i) ASSERT_TRUE(font.cache.glyphs.contains(text[i])) << chunk;
  }
  EXPECT_EQ(font.atlas.heights, (std::vector<std::int32_t>{160, 240, 360}));
  EXPECT_EQ(font.cache.atlasHeight, 360);

  // At size 26 the last row of the first atlas has room for the ascent but not for the cell:
  // the descenders there would reach past the atlas's bottom.
  CachedFont deep(*library, 0, 26);
  for (int chunk = 0; deep.atlas.heights.size() < 2 && chunk < 40; ++chunk) {
    std::u16string text = u"gjpqy()[]|";
    text += Kanji(chunk * 10, 10);
    ASSERT_TRUE(deep.cacheText(text));
  }
  EXPECT_EQ(deep.atlas.heights, (std::vector<std::int32_t>{256, 384}));
  for (const auto& [c, g] : font.cache.glyphs.entries()) {
    if (g.bitmapBytes) {
      EXPECT_LE(g.y + g.height, font.cache.atlasHeight);
    }
  }
}

// Through growth every glyph keeps its place and its pixels, and no glyph's box reaches into
// another's: each box in the atlas holds exactly its glyph's bitmap, rasterised again here.
TEST_F(GlyphCacheTest, GrowthKeepsEveryGlyphsPixelsWhereTheyWere) {
  for (const auto& [typeface, size] : {std::pair{0, 8}, {0, 26}, {7, 26}, {3, 64}, {0, 128}}) {
    CachedFont font(*library, typeface, size);
    std::u16string all;
    for (int chunk = 0; font.atlas.grown < 2 && chunk < 100; ++chunk) {
      std::u16string text = u"gjpqy()[]|{}_^QÅÉ";
      text += Kanji(chunk * 20, 20);
      ASSERT_TRUE(font.cacheText(text)) << size;
      all += text;
    }
    ASSERT_GE(font.atlas.grown, 2) << "typeface " << typeface << " size " << size;
    ASSERT_EQ(font.atlas.created, 1);
    std::vector<std::pair<char32_t, GlyphInfo>> inked;
    for (const auto& entry : font.cache.glyphs.entries())
      if (entry.second.bitmapBytes > 0) inked.push_back(entry);
    std::vector<std::uint8_t> bitmap;
    for (std::size_t i = 0; i < inked.size(); ++i) {
      const auto& [c, g] = inked[i];
      for (std::size_t j = 0; j < i; ++j) {
        const GlyphInfo& o = inked[j].second;
        ASSERT_FALSE(g.x < o.x + o.width && o.x < g.x + g.width && g.y < o.y + o.height && o.y < g.y + g.height)
            << "size " << size << ": U+" << std::hex << static_cast<int>(c) << " and U+" << static_cast<int>(inked[j].first);
      }
      platform::GlyphMetrics m;
      ASSERT_TRUE(font.face->glyphMetrics(c, m));
      bitmap.assign(platform::GlyphBitmapBytes(m), 0);
      ASSERT_TRUE(font.face->renderGlyph(c, m, bitmap.data(), bitmap.size()));
      const std::int32_t stride = m.blackBoxX + platform::GlyphRowPadding(m.blackBoxX);
      int differing = 0;
      for (int row = 0; row < g.height; ++row)
        for (int col = 0; col < g.width; ++col)
          differing += font.atlas.pixels[static_cast<std::size_t>(g.y + row) * font.atlas.width + g.x + col] !=
                       bitmap[static_cast<std::size_t>(row) * stride + col];
      ASSERT_EQ(differing, 0) << "size " << size << " U+" << std::hex << static_cast<int>(c);
    }
  }
}

// Past the largest atlas the cache starts afresh at that height instead of asking for a texture
// no driver gives; a text that alone overfills it ends without looping.
TEST_F(GlyphCacheTest, LargestAtlasStartsAfreshAndOverlongTextsEnd) {
  CachedFont font(*library, 0, 128);
  for (int chunk = 0; chunk < 30; ++chunk) {
    const std::u16string text = Kanji(chunk * 20, 20);
    ASSERT_TRUE(font.cacheText(text)) << "chunk " << chunk;
    for (char16_t c : text) ASSERT_TRUE(font.cache.glyphs.contains(c)) << "chunk " << chunk;
  }
  EXPECT_EQ(font.atlas.maxHeight, kAtlasMaxHeight);
  // 512, 768, ... 5832, then 8192 (not 8748), then 8192 again.
  ASSERT_GE(font.atlas.heights.size(), 9u);
  EXPECT_EQ(font.atlas.heights[7], kAtlasMaxHeight);
  EXPECT_EQ(font.atlas.heights[8], kAtlasMaxHeight);
  // A new atlas forgets the old one's glyphs: the first chunk's would point at stale places.
  EXPECT_FALSE(font.cache.glyphs.contains(Kanji(0, 1)[0]));
  EXPECT_TRUE(font.cache.glyphs.contains(Kanji(29 * 20, 1)[0]));

  const std::u16string tooMany = Kanji(1000, 400);
  EXPECT_FALSE(font.cacheText(tooMany));
  EXPECT_EQ(font.cache.atlasHeight, kAtlasMaxHeight);
  EXPECT_FALSE(font.cache.glyphs.empty());
}

// A text that cannot fit in the largest atlas, drawn every frame beside a short one: it keeps
// what fits, and neither of them starts a new atlas from then on.
TEST_F(GlyphCacheTest, ATextTooLargeForAnyAtlasDrawsWhatFitsWithoutNewAtlases) {
  CachedFont font(*library, 0, 128);
  const std::u16string tooMany = Kanji(0, 400), other = u"Score 123";
  EXPECT_FALSE(font.cacheText(tooMany));
  const int atlases = font.atlas.created;
  const auto cachedOf = [&](std::u16string_view text) {
    return std::count_if(text.begin(), text.end(), [&](char16_t c) { return font.cache.glyphs.contains(c); });
  };
  const auto first = cachedOf(tooMany);
  EXPECT_GE(first, 90);  // three quarters of the largest atlas
  for (int frame = 0; frame < 5; ++frame) {
    EXPECT_FALSE(font.cacheText(tooMany));
    EXPECT_TRUE(font.cacheText(other)) << frame;
  }
  EXPECT_EQ(font.atlas.created, atlases);
  EXPECT_EQ(cachedOf(tooMany), first);
  EXPECT_EQ(cachedOf(other), static_cast<std::ptrdiff_t>(other.size()));
}

// A glyph is in the cache only once it is in the atlas; the rest of the text still gets cached.
TEST_F(GlyphCacheTest, AFailedUploadLeavesOnlyThatGlyphOut) {
  CachedFont font(*library, 0, 20);
  font.atlas.failUpload = 2;
  EXPECT_FALSE(font.cacheText(u"ABC"));
  EXPECT_TRUE(font.cache.glyphs.contains(U'A'));
  EXPECT_FALSE(font.cache.glyphs.contains(U'B'));
  EXPECT_TRUE(font.cache.glyphs.contains(U'C'));
  // Tried again on the next text that has it.
  EXPECT_TRUE(font.cacheText(u"B"));
  EXPECT_TRUE(font.cache.glyphs.contains(U'B'));
}

TEST_F(GlyphCacheTest, SurrogatePairsAreCachedAsOneGlyph) {
  CachedFont font(*library, 0, 20);
  const std::u16string text = u"\U0002000B";  // 𠀋, outside the Basic Multilingual Plane
  font.cacheText(text);
  EXPECT_TRUE(font.cache.glyphs.contains(U'\U0002000B'));
  EXPECT_FALSE(font.cache.glyphs.contains(text[0]));
  EXPECT_FALSE(font.cache.glyphs.contains(text[1]));
}

}  // namespace
}  // namespace vxl
