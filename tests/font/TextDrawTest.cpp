// Text in a real window (Xvfb, Mesa): glyphs drawn through the atlas and the 2D renderer, read
// back from the presented frame and compared with the measured layout.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <vector>

#include "core/VoxilEngine.hpp"
#include "font/Font.hpp"
#include "font/FontAtlas.hpp"
#include "graphics/Graphics.hpp"
#include "graphics/Sprite.hpp"
#include "support/EngineHarness.hpp"
#include "support/Files.hpp"
#include "FontFiles.hpp"
#include "support/RunFolder.hpp"
#include "vxl/Font.hpp"
#include "vxl/System.hpp"
#include "vxl/Window.hpp"

namespace vxl {
namespace {

using test::RunEngineWith;
using test::RunFolder;

constexpr Color kWhite(255, 255, 255, 255);

// The bounding box of every pixel that is not the clear colour (11, 22, 33).
struct Ink {
  int minX = INT_MAX, minY = INT_MAX, maxX = INT_MIN, maxY = INT_MIN, pixels = 0;
  double centreX() const { return (minX + maxX + 1) / 2.0; }
  double centreY() const { return (minY + maxY + 1) / 2.0; }
};

Ink InkIn(const platform::FrameImage& f, int x0 = 0, int y0 = 0, int x1 = INT_MAX, int y1 = INT_MAX) {
  Ink ink;
  for (int y = std::max(y0, 0); y < std::min(y1, f.height); ++y)
    for (int x = std::max(x0, 0); x < std::min(x1, f.width); ++x) {
      const std::uint8_t* p = &f.rgba[(static_cast<std::size_t>(y) * f.width + x) * 4];
      if (p[0] == 11 && p[1] == 22 && p[2] == 33) continue;
      ++ink.pixels;
      ink.minX = std::min(ink.minX, x), ink.maxX = std::max(ink.maxX, x);
      ink.minY = std::min(ink.minY, y), ink.maxY = std::max(ink.maxY, y);
    }
  return ink;
}

void ExpectRealDriver() {
  const std::string gl = VoxilEngine::GetGraphics()->deviceDescription();
  EXPECT_NE(gl.find("llvmpipe"), std::string::npos) << gl;
}

// Descenders of some faces reach below their cell; `vertical` false checks the width only.
void ExpectInside(const Ink& ink, const RectF& r, const std::string& what, bool vertical = true) {
  ASSERT_GT(ink.pixels, 0) << what;
  EXPECT_GE(ink.minX, r.x) << what;
  EXPECT_LT(ink.maxX, r.x + r.w) << what;
  if (vertical) {
    EXPECT_GE(ink.minY, r.y) << what;
    EXPECT_LT(ink.maxY, r.y + r.h) << what;
  }
  // The ink reaches both ends of the measured width (the first glyph is pulled to the start).
  EXPECT_LE(ink.minX, r.x + 1) << what;
  EXPECT_GE(ink.maxX, r.x + r.w - 2) << what;
}

TEST(TextDrawTest, InkFillsTheMeasuredRegionAndNothingElse) {
  RunFolder folder;
  RunEngineWith([] {
    ASSERT_TRUE(System::Update());
    ExpectRealDriver();
    const Font font(30);
    EXPECT_EQ(font.height(), 60);
    for (const String text : {u"A", u"あ", u"Wg", u"漢字"}) {
      RectF drawn;
      const platform::FrameImage frame = test::PresentedFrame([&] { drawn = font(text).draw(100, 120, kWhite); });
      const Rect measured = font(text).region();
      EXPECT_EQ(drawn.w, measured.w);
      EXPECT_EQ(drawn.h, 60);
      ExpectInside(InkIn(frame), drawn, StringToUtf8(text), text != u"Wg");
    }
  });
}

TEST(TextDrawTest, CentringTabsAndLines) {
  RunFolder folder;
  RunEngineWith([] {
    ASSERT_TRUE(System::Update());
    const Font font(20);
    const DrawableText text = font(u"ABCあ");
    const Rect r = text.region();
    // drawCenter: the halves are whole pixels, so the box starts at centre - w / 2 exactly.
    Ink ink = InkIn(test::PresentedFrame([&] { text.drawCenter({300, 200}, kWhite); }));
    ExpectInside(ink, RectF(300 - r.w / 2, 200 - r.h / 2, r.w, r.h), "drawCenter");
    // drawCenterX: across the 640-pixel client area, the half may fall between pixels.
    ASSERT_EQ(Window::Width(), 640);
    ink = InkIn(test::PresentedFrame([&] { text.drawCenterX(50, kWhite); }));
    const double left = (640 - r.w) * 0.5;
    EXPECT_NEAR(ink.centreX(), left + r.w / 2.0, 1.0);
    EXPECT_NEAR(ink.minX, left, 1.0);
    EXPECT_GE(ink.minY, 50);

    // A tab moves the next glyph to the next stop: 8 spaces from the start.
    const std::int32_t tab = 8 * font(u" ").region().w;
    ASSERT_GT(tab, 0);
    ink = InkIn(test::PresentedFrame([&] { font(u"\tA").draw(40, 300, kWhite); }));
    const Rect a = font(u"A").region();
    EXPECT_GE(ink.minX, 40 + tab);
    EXPECT_LE(ink.minX, 40 + tab + 3);
    EXPECT_LE(ink.maxX - ink.minX + 1, a.w);

    // The second line starts one line height (the cell, 40) lower.
    const platform::FrameImage two = test::PresentedFrame([&] { font(u"A\nA").draw(40, 300, kWhite); });
    const Ink first = InkIn(two, 0, 0, INT_MAX, 340), second = InkIn(two, 0, 340);
    ASSERT_GT(first.pixels, 0);
    EXPECT_EQ(second.minY - first.minY, 40);
    EXPECT_EQ(second.minX, first.minX);
    EXPECT_EQ(second.pixels, first.pixels);
    // Line spacing 1.5 of cell height 40 puts the lines 60 apart.
    const platform::FrameImage spaced = test::PresentedFrame([&] { font(u"A\nA").draw(40, 300, kWhite, 1.5); });
    EXPECT_EQ(InkIn(spaced, 0, 340).minY - InkIn(spaced, 0, 0, INT_MAX, 340).minY, 60);
  });
}

TEST(TextDrawTest, EveryTypefaceAndTheNullFontDraw) {
  RunFolder folder;
  RunEngineWith([] {
    ASSERT_TRUE(System::Update());
    for (int typeface = 0; typeface < 8; ++typeface) {
      const Font font(16, typeface);
      ASSERT_FALSE(font.isNull()) << typeface;
      const String text = u"Voxil 日本語";
      RectF drawn;
      const Ink ink = InkIn(test::PresentedFrame([&] { drawn = font(text).draw(20, 20, kWhite); }));
      ExpectInside(ink, drawn, "typeface " + std::to_string(typeface), false);
    }
    // The typefaces differ: thin and black weights do not put the same ink down.
    const Ink thin = InkIn(test::PresentedFrame([] { Font(40, 1)(u"M").draw(20, 20, kWhite); }));
    const Ink black = InkIn(test::PresentedFrame([] { Font(40, 7)(u"M").draw(20, 20, kWhite); }));
    EXPECT_GT(black.pixels, thin.pixels);

    const Font null;
    EXPECT_EQ(null.height(), 48);
    RectF drawn;
    const Ink ink = InkIn(test::PresentedFrame([&] { drawn = null(u"Null あ").draw(30, 30, kWhite); }));
    ExpectInside(ink, drawn, "null font");
  });
}

// Enough distinct kanji at size 128 to fill the atlas several times over, a few at a time: every
// line still draws its full ink.
TEST(TextDrawTest, TextStaysCorrectWhileTheAtlasFillsAgainAndAgain) {
  RunFolder folder;
  RunEngineWith([] {
    ASSERT_TRUE(System::Update());
    const Font font(128);
    auto* fonts = static_cast<CFont*>(VoxilEngine::GetFont());
    std::uint32_t generations = 0;
    const String kanji = test::InkedKanji(0, 520);
    for (int line = 0; line < 260; ++line) {
      const String text = kanji.substr(line * 2, 2);
      RectF drawn;
      const Ink ink = InkIn(test::PresentedFrame([&] { drawn = font(text).draw(0, 0, kWhite); }));
      ExpectInside(ink, drawn, "line " + std::to_string(line));
      generations = fonts->get(font.id())->cache.generation;
      if (::testing::Test::HasFailure()) return;
    }
    EXPECT_GE(generations, 9u) << "the largest atlas was started afresh";
  });
}

// The quads one draw adds to the open batch, as position, texture coordinate and colour.
std::vector<float> RecordedQuads(const std::function<void()>& draw) {
  SpriteRecorder* sprite = SpriteRecording();
  const std::uint32_t before = sprite->openVertexCount();
  draw();
  std::vector<float> out;
  for (std::uint32_t i = before; i < sprite->openVertexCount(); ++i) {
    const SpriteVertex& v = sprite->openVertices()[i];
    out.insert(out.end(), {v.position.x, v.position.y, v.texcoord.x, v.texcoord.y, static_cast<float>(v.color.r),
                           static_cast<float>(v.color.a)});
  }
  return out;
}

// A text drawn again and again keeps its layout: every draw of it writes exactly the quads a
// text made for one draw writes, also once its text, font or spacing changed and once the
// font's atlas was started afresh (its glyphs then sit elsewhere).
TEST(TextDrawTest, AKeptTextDrawsAsATextMadeForOneDraw) {
  RunFolder folder;
  RunEngineWith([] {
    ASSERT_TRUE(System::Update());
    const Font font(128), other(20, 3);
    auto* fonts = static_cast<CFont*>(VoxilEngine::GetFont());
    DrawableText kept = font(u"Ag");
    // Both fonts' atlases made and the characters cached: what changes below is only the text.
    for (const Font& f : {font, other}) f(u"Agj漢字AB").draw(0, 0);
    const auto expectSameAsFresh = [&](const Vec2& at, double spacing, const std::string& what) {
      const auto fresh = RecordedQuads([&] { DrawableText(kept.font, kept.text).draw(at, kWhite, spacing); });
      RectF drawn;
      const auto again = RecordedQuads([&] { drawn = kept.draw(at, Color(200, 0, 0, 128), spacing); });
      ASSERT_FALSE(fresh.empty()) << what;
      ASSERT_EQ(again.size(), fresh.size()) << what;
      for (std::size_t i = 0; i < fresh.size(); i += 6) {
        for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(again[i + k], fresh[i + k]) << what << ", value " << i + k;
        EXPECT_EQ(again[i + 4], 200) << what;
        EXPECT_EQ(again[i + 5], 128) << what;
      }
      const Rect measured = DrawableText(kept.font, kept.text).region(spacing);
      EXPECT_EQ(drawn.w, measured.w) << what;
      EXPECT_EQ(drawn.h, measured.h) << what;
      EXPECT_EQ(kept.region(spacing), measured) << what;
    };
    for (int draw = 0; draw < 3; ++draw) expectSameAsFresh({10.25, 20.5}, 1.0, "draw " + std::to_string(draw));
    expectSameAsFresh({-3000.5, 1e6}, 1.0, "far away");
    kept.text[0] = u'j';
    expectSameAsFresh({10, 20}, 1.0, "a text of the same length");
    kept.text = u"漢字\tA\nBj";
    expectSameAsFresh({10, 20}, 1.0, "another text");
    expectSameAsFresh({10, 20}, 1.5, "another spacing");
    kept.font = other;
    expectSameAsFresh({10, 20}, 1.5, "another font");
    const DrawableText copy = kept;
    EXPECT_EQ(RecordedQuads([&] { copy.draw(5, 5); }), RecordedQuads([&] { kept.draw(5, 5); }));

    // Fill the font's atlas until it is started afresh; the kept text's glyphs move.
    kept.font = font;
    kept.text = u"Ag";
    expectSameAsFresh({10, 20}, 1.0, "before the fresh atlas");
    const std::uint32_t generation = fonts->get(font.id())->cache.generation;
    const String kanji = test::InkedKanji(0, 400);
    for (std::size_t i = 0; fonts->get(font.id())->cache.generation == generation && i + 20 <= kanji.size(); i += 20)
      font(kanji.substr(i, 20)).draw(0, 0, kWhite);
    ASSERT_NE(fonts->get(font.id())->cache.generation, generation);
    expectSameAsFresh({10, 20}, 1.0, "after the fresh atlas");
    ASSERT_TRUE(System::Update());

    // And on the screen: the kept text's ink is the fresh text's.
    const auto fresh = test::PresentedFrame([&] { DrawableText(kept.font, kept.text).draw(40, 40, kWhite); });
    const auto again = test::PresentedFrame([&] { kept.draw(40, 40, kWhite); });
    EXPECT_EQ(fresh.rgba, again.rgba);
    EXPECT_GT(InkIn(again).pixels, 100);
  });
}

// A grown atlas keeps every glyph where it was: a kept text goes on drawing the same pixels from
// the new texture without being laid out again, also within the frame that grew it.
TEST(TextDrawTest, AKeptTextDrawsTheSamePixelsAcrossAnAtlasGrowthWithoutALayout) {
  RunFolder folder;
  RunEngineWith([] {
    ASSERT_TRUE(System::Update());
    const Font font(40);
    auto* fonts = static_cast<CFont*>(VoxilEngine::GetFont());
    const FontData& data = *fonts->get(font.id());
    const DrawableText kept = font(u"Agj漢字");
    kept.draw(0, 0, kWhite);
    kept.draw(0, 0, kWhite);  // laid out to be kept
    ASSERT_TRUE(System::Update());
    const platform::FrameImage before = test::PresentedFrame([&] { kept.draw(40.25, 40.5, kWhite); });
    ASSERT_GT(InkIn(before).pixels, 200);
    const std::uint64_t layouts = fonts->layoutsKept();
    const std::int32_t height = data.cache.atlasHeight;
    const Texture texture = data.atlas->texture();

    // Within one frame: drawn, the atlas grown twice by other texts, drawn again lower down.
    const String kanji = test::InkedKanji(0, 600);
    const platform::FrameImage during = test::PresentedFrame([&] {
      kept.draw(40.25, 40.5, kWhite);
      for (std::size_t i = 0; data.cache.atlasHeight < height * 2 && i + 20 <= kanji.size(); i += 20)
        font(kanji.substr(i, 20)).draw(0, 2000, kWhite);  // off the window
      kept.draw(40.25, 240.5, kWhite);
    });
    ASSERT_GE(data.cache.atlasHeight, height * 2) << "the atlas did not grow";
    ASSERT_EQ(data.cache.freshStarts, 0u);
    ASSERT_NE(data.atlas->texture().id(), texture.id());
    const platform::FrameImage after = test::PresentedFrame([&] { kept.draw(40.25, 40.5, kWhite); });
    EXPECT_EQ(fonts->layoutsKept(), layouts) << "the kept text was laid out again";
    EXPECT_EQ(after.rgba, before.rgba);
    // The frame that grew the atlas: the same ink where the text was drawn before the growth and
    // 200 pixels lower where it was drawn after it.
    ASSERT_EQ(during.width, before.width);
    int differing = 0;
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < during.width * 4; ++x) {
        const std::size_t row = static_cast<std::size_t>(y) * during.width * 4 + x;
        const std::size_t lower = static_cast<std::size_t>(y + 200) * during.width * 4 + x;
        differing += during.rgba[row] != before.rgba[row];
        differing += during.rgba[lower] != before.rgba[row];
      }
    EXPECT_EQ(differing, 0);
    // And the quads are those of a text laid out now, in the grown atlas.
    const auto fresh = RecordedQuads([&] { font(kept.text).draw(10, 20, kWhite); });
    EXPECT_EQ(RecordedQuads([&] { kept.draw(10, 20, kWhite); }), fresh);
    ASSERT_TRUE(System::Update());

    // An atlas started afresh has lost the places: the kept text is laid out again, once.
    const Font large(128);
    const FontData& largeData = *fonts->get(large.id());
    const DrawableText label = large(u"Ag");
    label.draw(0, 0, kWhite);
    label.draw(0, 0, kWhite);
    const std::uint64_t keptBefore = fonts->layoutsKept();
    for (std::size_t i = 0; largeData.cache.freshStarts == 0 && i + 20 <= kanji.size(); i += 20)
      large(kanji.substr(i, 20)).draw(0, 2000, kWhite);
    ASSERT_EQ(largeData.cache.freshStarts, 1u);
    const auto relaid = RecordedQuads([&] { label.draw(10, 20, kWhite); });
    EXPECT_EQ(fonts->layoutsKept(), keptBefore + 1);
    EXPECT_EQ(relaid, RecordedQuads([&] { large(label.text).draw(10, 20, kWhite); }));
    label.draw(10, 20, kWhite);
    EXPECT_EQ(fonts->layoutsKept(), keptBefore + 1);
    ASSERT_TRUE(System::Update());
  });
}

// Atlases the engine starts afresh by itself are no asset churn of the game: a text too large
// for any atlas, and two texts that each fill most of one, drawn every frame for longer than
// the churn check looks back, keep the run going.
TEST(TextDrawTest, TextThatOverfillsTheAtlasEveryFrameKeepsTheRunGoing) {
  RunFolder folder;
  RunEngineWith([] {
    ASSERT_TRUE(System::Update());
    const Font font(128);
    auto* fonts = static_cast<CFont*>(VoxilEngine::GetFont());
    const auto generation = [&] { return fonts->get(font.id())->cache.generation; };
    const String tooMany = test::InkedKanji(0, 400);
    const String half = test::InkedKanji(400, 150), otherHalf = test::InkedKanji(550, 150);
    constexpr int kFrames = 35;  // more than the churn check's 30
    for (int frame = 0; frame < kFrames; ++frame) {
      font(tooMany).draw(0, 0, kWhite);
      ASSERT_TRUE(System::Update()) << "the run ended at frame " << frame;
    }
    const std::uint32_t settled = generation();
    font(tooMany).draw(0, 0, kWhite);
    ASSERT_TRUE(System::Update());
    EXPECT_EQ(generation(), settled) << "the overfull text started a new atlas";
    // Each of these fits alone but not beside the other: every frame starts two atlases.
    for (int frame = 0; frame < kFrames; ++frame) {
      font(half).draw(0, 0, kWhite);
      font(otherHalf).draw(0, 300, kWhite);
      ASSERT_TRUE(System::Update()) << "the run ended at frame " << frame;
    }
    EXPECT_GE(generation(), settled + 2 * kFrames);
  });
}

// A glyph function that draws text of the same font which grows the atlas: the outer text is
// drawn from the atlas its places were taken in, glyph for glyph as without the inner text.
TEST(TextDrawTest, TextDrawnByAGlyphFunctionLeavesTheOuterTextIntact) {
  RunFolder folder;
  RunEngineWith([] {
    ASSERT_TRUE(System::Update());
    const Font font(64);
    IVoxilFont* fonts = VoxilEngine::GetFont();
    auto* cfonts = static_cast<CFont*>(fonts);
    const String outer = u"AbgQ漢";
    const platform::FrameImage alone = test::PresentedFrame([&] { font(outer).draw(0, 0, kWhite); });
    const RectF box{0, 0, static_cast<double>(font(outer).region().w), 128};
    String inner = test::InkedKanji(0, 120);
    std::size_t chunk = 0;
    const std::uint32_t before = cfonts->get(font.id())->cache.generation;
    const platform::FrameImage mixed = test::PresentedFrame([&] {
      fonts->drawWithFunction(font.id(), outer, {0, 0}, {1.0, kWhite}, [&](GlyphDraw&) {
        // Each call brings new glyphs, far below the outer text.
        fonts->draw(font.id(), inner.substr(chunk++ * 30, 30), {0, 300}, {1.0, kWhite});
      });
    });
    ASSERT_GT(cfonts->get(font.id())->cache.generation, before) << "the inner text did not replace the atlas";
    ASSERT_EQ(alone.width, mixed.width);
    int differing = 0;
    for (int y = 0; y < static_cast<int>(box.h); ++y)
      for (int x = 0; x < static_cast<int>(box.w); ++x)
        for (int c = 0; c < 4; ++c) {
          const std::size_t i = (static_cast<std::size_t>(y) * alone.width + x) * 4 + c;
          differing += alone.rgba[i] != mixed.rgba[i];
        }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(InkIn(alone, 0, 0, static_cast<int>(box.w), 128).pixels, 100);
  });
}

// The placed-glyph buffer gives back what one huge text took once smaller texts have been
// drawn for a while.
TEST(TextDrawTest, ThePlacedGlyphBufferShrinksAfterAHugeText) {
  RunFolder folder;
  RunEngineWith([] {
    ASSERT_TRUE(System::Update());
    const Font font(10);
    auto* fonts = static_cast<CFont*>(VoxilEngine::GetFont());
    font(String(100'000, u'x')).draw(0, 0, kWhite);
    const std::size_t huge = fonts->placedCapacity();
    EXPECT_GE(huge, 100'000u);
    for (std::size_t i = 0; i < 2 * CFont::kPlacedTrimDraws; ++i) font(u"small text").draw(0, 0, kWhite);
    EXPECT_LE(fonts->placedCapacity(), CFont::kPlacedKept);
    // A need that keeps coming back is kept.
    for (std::size_t i = 0; i <= 2 * CFont::kPlacedTrimDraws; ++i)
      font(String(i % 100 == 0 ? 5000 : 10, u'x')).draw(0, 0, kWhite);
    EXPECT_GE(fonts->placedCapacity(), 5000u);
    ASSERT_TRUE(System::Update());
  });
}

// Draws remember the font they found last; an id drawn with just before its font was released
// must stand for the null font afterwards, as any unknown id does, and never for what is gone.
TEST(TextDrawTest, AReleasedFontsIdDrawsAndMeasuresAsTheNullFont) {
  RunFolder folder;
  RunEngineWith([] {
    ASSERT_TRUE(System::Update());
    IVoxilFont* fonts = VoxilEngine::GetFont();
    const String text = u"Null あ";
    const Rect null = fonts->region(0, text, 1.0);
    const std::uint32_t id = fonts->create(fonts->typefaceName(0), 10);
    ASSERT_NE(id, 0u);
    const RectF before = fonts->draw(id, text, {0, 0}, {1.0, kWhite});
    ASSERT_NE(before.h, null.h);
    fonts->release(id);
    const RectF after = fonts->draw(id, text, {0, 0}, {1.0, kWhite});
    EXPECT_EQ(after.w, null.w);
    EXPECT_EQ(after.h, null.h);
    const Rect measured = fonts->region(id, text, 1.0);
    EXPECT_EQ(measured.w, null.w);
    EXPECT_EQ(measured.h, null.h);
    ASSERT_TRUE(System::Update());
  });
}

TEST(TextDrawTest, BadFontsFallBackToTheNullFont) {
  RunFolder folder;
  folder.writeFile("corrupt.ttf", std::string(4096, '\x5A'));
  const std::string log = test::StderrOf([] { RunEngineWith([] {
    ASSERT_TRUE(System::Update());
    IVoxilFont* fonts = VoxilEngine::GetFont();
    EXPECT_EQ(fonts->create(u"", 20), 0u);
    EXPECT_EQ(fonts->create(String(32, u'x'), 20), 0u);
    EXPECT_NE(fonts->create(String(31, u'x'), 20), 0u);  // unknown, stood in for
    EXPECT_EQ(fonts->create(u"UmePlus P Gothic", 0), 0u);
    EXPECT_EQ(fonts->create(u"UmePlus P Gothic", 129), 0u);
    EXPECT_NE(fonts->create(u"UmePlus P Gothic", 128), 0u);
    EXPECT_FALSE(fonts->registerFontFile(u"no/such/font.ttf", false));
    EXPECT_FALSE(fonts->registerFontFile(u"corrupt.ttf", false));
    EXPECT_TRUE(fonts->registerFontFile(u"engine/fonts/mplus/mplus-1p-bold.otf", false));
    EXPECT_TRUE(fonts->registerFontFile(u"engine/fonts/mplus/mplus-1p-bold.otf", false));  // warned
    // The null font draws for every failed creation.
    const Font bad(0);
    EXPECT_TRUE(bad.isNull());
    RectF drawn;
    const Ink ink = InkIn(test::PresentedFrame([&] { drawn = bad(u"ABC").draw(10, 10, kWhite); }));
    ExpectInside(ink, drawn, "size 0");
  }); });
  for (const char* text : {"CFont: 空の フォント名です。", "フォントの名前が長すぎるため、Font の作成に失敗しました。",
                           "Font のサイズは 1 以上 128 以下にしてください。", "CFont: Font の作成に失敗しました。",
                           "システムに登録しようとしたフォント \"no/such/font.ttf\" が見つかりませんでした。",
                           "システムに登録しようとしたフォント \"corrupt.ttf\" が見つかりませんでした。",
                           "フォント \"engine/fonts/mplus/mplus-1p-bold.otf\" はすでにシステムに登録されています。"})
    EXPECT_NE(log.find(text), std::string::npos) << text;
}

}  // namespace
}  // namespace vxl
