// Text layout on a small set of hand-made glyph boxes, so that every figure can be worked out.
#include <gtest/gtest.h>

#include <map>

#include "font/TextLayout.hpp"

namespace vxl {
namespace {

// A: ink from 1 to 19 of a 20-pixel advance (overhang 1). g: ink starting 2 left of the pen.
// Space: no ink, advance 6. Kanji: ink 2..28 of 30. The pair character: one glyph.
class Glyphs final : public GlyphLookup {
 public:
  bool find(char32_t c, GlyphInfo& out) override {
    static const std::map<char32_t, GlyphInfo> boxes = {
        {U'A', {0, 0, 18, 22, 5, 400, 20, 1}},  {U'B', {0, 0, 16, 22, 5, 400, 18, 2}},
        {U'g', {0, 0, 12, 20, 10, 400, 11, -2}}, {U' ', {0, 0, 0, 0, 0, 0, 6, 0}},
        {U'漢', {0, 0, 26, 28, 2, 900, 30, 2}}, {U'\U0002000B', {0, 0, 24, 28, 2, 900, 30, 3}},
    };
    const auto it = boxes.find(c);
    if (it == boxes.end()) return false;
    out = it->second;
    return true;
  }
};

struct Case {
  const char* name;
  std::u16string text;
  LineMetrics metrics;
  std::int32_t width;
  std::int32_t height;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class LayoutCases : public ::testing::TestWithParam<Case> {};

TEST_P(LayoutCases, MeasuresWidthAndHeight) {
  const Case& c = GetParam();
  Glyphs glyphs;
  const Rect r = LayOutText(c.text, c.metrics, glyphs, nullptr);
  EXPECT_EQ(r.x, 0);
  EXPECT_EQ(r.y, 0);
  EXPECT_EQ(r.w, c.width);
  EXPECT_EQ(r.h, c.height);
}

constexpr LineMetrics kLines{40, 48};

INSTANTIATE_TEST_SUITE_P(
    Text, LayoutCases,
    ::testing::Values(
        Case{"Empty", u"", kLines, 0, 40},
        Case{"OneGlyphIsItsInk", u"A", kLines, 18, 40},
        Case{"TwoGlyphsLeaveOutTheLastOverhang", u"AA", kLines, 38, 40},
        Case{"TrailingSpaceCounts", u"A ", kLines, 24, 40},
        Case{"LeadingGlyphPulledLeftByNegativeOffset", u"g", kLines, 12, 40},
        Case{"LineFeedAtTheEndAddsNoLine", u"A\n", kLines, 18, 40},
        Case{"SecondLine", u"A\nB", kLines, 18, 80},
        Case{"WidestLineWins", u"A\nAAA", kLines, 58, 80},
        Case{"EmptyLinesCount", u"\n\n", kLines, 0, 80},
        Case{"OverhangCarriesIntoTheNextLine", u"A\n ", kLines, 18, 80},
        Case{"TabAtTheStartGoesToTheFirstStop", u"\t", kLines, 48, 40},
        Case{"TabOnAStopMovesAWholeStop", u"\t\t", kLines, 96, 40},
        Case{"TabAfterAGlyph", u"A\t", kLines, 48, 40},
        Case{"TabOfZeroWidthMovesNothing", u"A\t\tA", LineMetrics{40, 0}, 38, 40},
        Case{"OtherControlCharactersTakeNoRoom", u"A\x01\x7F\x9F" u"A", kLines, 38, 40},
        Case{"SurrogatePairIsOneGlyph", u"\U0002000B", kLines, 24, 40},
        Case{"MissingGlyphTakesNoRoom", u"A\u00E9A", kLines, 38, 40},
        Case{"LineSpacingOneAndAHalf", u"A\nA", LineMetrics{LineHeight(41, 1.5), 48}, 18, 122}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(TextLayout, PlacesInkFromTheLineStart) {
  Glyphs glyphs;
  std::vector<PlacedGlyph> placed;
  LayOutText(u"A B\ng", kLines, glyphs, &placed);
  ASSERT_EQ(placed.size(), 3u);  // the space has no ink
  // The first glyph's ink starts exactly at the line's start.
  EXPECT_EQ(placed[0].x, 0);
  EXPECT_EQ(placed[0].y, 5);
  // Pen after A: -1 + 20, then the space: 25; B's ink at 25 + 2.
  EXPECT_EQ(placed[1].x, 27);
  // The second line: one line height lower, ink again at the start.
  EXPECT_EQ(placed[2].x, 0);
  EXPECT_EQ(placed[2].y, 40 + 10);
}

TEST(TextLayout, ATabMovesTheNextGlyphToTheNextStop) {
  Glyphs glyphs;
  std::vector<PlacedGlyph> placed;
  // At the start a tab moves the pen off the line start: the glyph is not pulled left.
  LayOutText(u"\tA", kLines, glyphs, &placed);
  ASSERT_EQ(placed.size(), 1u);
  EXPECT_EQ(placed[0].x, 48 + 1);
  placed.clear();
  LayOutText(u"AA\tB", kLines, glyphs, &placed);  // pen 39 -> 48
  ASSERT_EQ(placed.size(), 3u);
  EXPECT_EQ(placed[2].x, 48 + 2);
  placed.clear();
  LayOutText(u"AAA\tB", kLines, glyphs, &placed);  // pen 59 -> 96
  EXPECT_EQ(placed[3].x, 96 + 2);
}

TEST(TextLayout, CentringRules) {
  // Halves of the measured size are whole pixels: 101 wide around x = 200 starts at 150.
  EXPECT_EQ(CenteredAt({200, 100}, Rect{0, 0, 101, 41}).x, 150.0);
  EXPECT_EQ(CenteredAt({200, 100}, Rect{0, 0, 101, 41}).y, 80.0);
  EXPECT_EQ(CenteredAt({200.5, 0}, Rect{0, 0, 100, 0}).x, 150.5);
  // Across the window the half may fall between pixels.
  EXPECT_EQ(CenteredAcross(640, 100), 270.0);
  EXPECT_EQ(CenteredAcross(640, 101), 269.5);
}

TEST(TextLayout, LineHeightTruncatesTheSpacing) {
  EXPECT_EQ(LineHeight(41, 1.5), 61);
  EXPECT_EQ(LineHeight(41, 1.0), 41);
  EXPECT_EQ(LineHeight(20, 0.99), 19);
  EXPECT_EQ(LineHeight(41, std::numeric_limits<double>::quiet_NaN()), 41);
  EXPECT_EQ(LineHeight(41, 1e300), std::numeric_limits<std::int32_t>::max());
}

}  // namespace
}  // namespace vxl
