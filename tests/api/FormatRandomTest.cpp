// Format and Pad from tables of cases, the random generator's seeding and ranges, the churn
// box's line breaks, and what a resource made while no engine runs becomes.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <set>
#include <vector>

#include "core/Profiler.hpp"
#include "vxl/Font.hpp"
#include "vxl/Format.hpp"
#include "vxl/GUI.hpp"
#include "vxl/Image.hpp"
#include "vxl/Random.hpp"
#include "vxl/Sound.hpp"
#include "vxl/Texture.hpp"

namespace vxl {
namespace {

TEST(FormatTest, EachKindOfValueHasItsText) {
  // Each row runs Format while the table is built, so every conversion has happened before the
  // first check; `got` is then compared with `expected`.
  const struct {
    String got;
    String expected;
  } cases[] = {
      {Format(0), u"0"},
      {Format(-42), u"-42"},
      {Format(std::int64_t{INT64_MIN}), u"-9223372036854775808"},
      {Format(std::uint64_t{UINT64_MAX}), u"18446744073709551615"},
      {Format(std::int8_t{-7}, std::uint8_t{200}), u"-7200"},  // small integers are numbers, not characters
      {Format(0.1), u"0.1"},
      {Format(2.0), u"2"},
      {Format(-0.0), u"-0"},
      {Format(1.0 / 3.0), u"0.3333333333333333"},
      {Format(0.1f), u"0.1"},
      {Format(1e21), u"1e+21"},
      {Format(5e-324), u"5e-324"},
      {Format(std::numeric_limits<double>::infinity()), u"inf"},
      {Format(-std::numeric_limits<double>::infinity()), u"-inf"},
      {Format(std::nan("")), u"nan"},
      {Format(true, u' ', false), u"true false"},
      {Format(u"スコア: ", 12), u"スコア: 12"},
      {Format(u8"ライフ ", 3), u"ライフ 3"},
      {Format("plain ", "UTF-8 é"), u"plain UTF-8 é"},
      {Format(String(u"a"), std::u16string_view(u"b")), u"ab"},
      {Format(Point(3, -4)), u"(3, -4)"},
      {Format(Vec2(0.5, -2.0)), u"(0.5, -2)"},
      {Format(), u""},
      {Format(static_cast<const char16_t*>(nullptr)), u""},
  };
  // On failure the expected text is also shown in UTF-8.
  for (const auto& c : cases) EXPECT_EQ(c.got, c.expected) << StringToUtf8(c.expected);
}

TEST(FormatTest, FloatingPointTextReadsBackAsTheSameValue) {
  for (const double value : {0.1 + 0.2, 123456.789, 1e-7, 6.02214076e23, 3.141592653589793}) {
    const std::string text = StringToUtf8(Format(value));
    // std::stod must give back exactly the same double, so Format has to print enough digits. For
    // example, 0.1 + 0.2 must come out as 0.30000000000000004, not 0.3.
    EXPECT_EQ(std::stod(text), value) << text;
  }
}

TEST(PadTest, FillsOnTheLeftToTheWidth) {
  const struct {
    std::int64_t value;
    std::int32_t width;
    char16_t fill;
    String expected;
  } cases[] = {
      {7, 3, u'0', u"007"},
      {1234, 3, u'0', u"1234"},  // wider than asked: untouched
      {0, 1, u'0', u"0"},
      {-5, 3, u'0', u"-05"},     // zeros after the sign
      {-5, 3, u' ', u" -5"},     // other fills before it
      {42, 6, u'*', u"****42"},
      {42, 0, u'0', u"42"},
      {42, -10, u'0', u"42"},
      {INT64_MIN, 21, u'0', u"-09223372036854775808"},
  };
  // The value and width are printed on failure to identify the row.
  for (const auto& c : cases) EXPECT_EQ(Pad(c.value, c.width, c.fill), c.expected) << c.value << " " << c.width;
  EXPECT_EQ(Pad(1, INT32_MAX).size(), 1024u);  // a width nobody means does not take gigabytes
}

TEST(PadTest, UnsignedValuesKeepAllTheirDigits) {
  const struct {
    String got;
    String expected;
  } cases[] = {
      {Pad(std::uint64_t{UINT64_MAX}, 3), u"18446744073709551615"},
      {Pad(std::uint64_t{UINT64_MAX}, 22), u"0018446744073709551615"},
      {Pad(std::uint64_t{1} << 63, 0, u' '), u"9223372036854775808"},
      {Pad(std::uint64_t{7}, 3), u"007"},
      {Pad(std::uint32_t{UINT32_MAX}, 12, u' '), u"  4294967295"},
      {Pad(std::uint8_t{200}, 4), u"0200"},  // a number, not a character
      {Pad(std::size_t{0}, 2), u"00"},
      {Pad(5u, 3, u'*'), u"**5"},
      {Pad(5, 3), u"005"},  // plain int literals still take the signed form
      {Pad(std::int64_t{-5}, 3), u"-05"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.expected) << StringToUtf8(c.expected);
}

TEST(RandomTest, TheSameSeedRepeatsTheSequence) {
  // Each round appends an integer, a double and a bool (as 0 or 1) to one vector, so all three
  // generators must follow the seed.
  const auto draw = [] {
    std::vector<double> values;
    for (int i = 0; i < 50; ++i) {
      values.push_back(Random(-1000, 1000));
      values.push_back(Random(0.0, 1.0));
      values.push_back(RandomBool(0.3));
    }
    return values;
  };
  Reseed(12345);
  const std::vector<double> first = draw();
  Reseed(12345);
  EXPECT_EQ(draw(), first);
  Reseed(54321);
  // Over 150 draws a different seed is expected to change at least one value.
  EXPECT_NE(draw(), first);
}

TEST(RandomTest, ResultsStayInTheirRangesWithBothEndsOfAnIntegerRangeReached) {
  Reseed(7);
  std::set<std::int32_t> seen;
  for (int i = 0; i < 2000; ++i) {
    // Integer ranges are inclusive at both ends, while the double range below is half-open, [lo,
    // hi).
    const std::int32_t v = Random(3, 1);  // either order
    ASSERT_GE(v, 1);
    ASSERT_LE(v, 3);
    seen.insert(v);
    const double d = Random(-2.5, 4.0);
    ASSERT_GE(d, -2.5);
    ASSERT_LT(d, 4.0);
  }
  // All three values must appear; with 2000 draws, a value is missed only with probability about
  // (2/3)^2000.
  EXPECT_EQ(seen, (std::set<std::int32_t>{1, 2, 3}));
  EXPECT_EQ(Random(5, 5), 5);
  EXPECT_EQ(Random(1.5, 1.5), 1.5);
  // A NaN bound is expected to give NaN back rather than a number.
  EXPECT_TRUE(std::isnan(Random(std::nan(""), 1.0)));
  // This span holds 2^32 values, more than an int32 can count.
  const std::int32_t any = Random(INT32_MIN, INT32_MAX);  // the whole range is a range too
  EXPECT_TRUE(any >= INT32_MIN && any <= INT32_MAX);

  int trues = 0;
  for (int i = 0; i < 4000; ++i) trues += RandomBool(0.25);
  EXPECT_GT(trues, 800);  // 1000 expected; 800 is more than 7 standard deviations away
  EXPECT_LT(trues, 1200);
  // A probability of zero or less, or NaN, never gives true; one or more always does.
  for (const double p : {0.0, -1.0, std::nan("")}) EXPECT_FALSE(RandomBool(p)) << p;
  for (const double p : {1.0, 2.0}) EXPECT_TRUE(RandomBool(p)) << p;
}

TEST(RandomTest, RangesWiderThanTheLargestDoubleAreSpreadAcrossTheirWholeWidth) {
  constexpr double kMax = std::numeric_limits<double>::max();
  const struct {
    double a, b;
  } cases[] = {{-kMax, kMax}, {kMax, -kMax}, {-1e308, 1e308}, {-kMax, 0.5 * kMax}};
  Reseed(99);
  for (const auto& c : cases) {
    const double lo = std::min(c.a, c.b);
    // The bounds are ordered first because two cases give them reversed; hi - lo itself would
    // overflow to infinity for -kMax..kMax.
    const double hi = std::max(c.a, c.b);
    // Expect about a quarter of the draws in each quarter of the range (the quarters' bounds
    // computed without forming hi - lo).
    constexpr int kDraws = 400;
    int quarters[4] = {};
    for (int i = 0; i < kDraws; ++i) {
      const double v = Random(c.a, c.b);
      ASSERT_TRUE(lo <= v && v < hi) << v << " in " << lo << ".." << hi;
      int q = 0;
      while (q < 3 && v >= lo * (1 - (q + 1) * 0.25) + hi * ((q + 1) * 0.25)) ++q;
      ++quarters[q];
    }
    // kDraws / 8 is 50, half the count a quarter should get.
    for (const int n : quarters) EXPECT_GT(n, kDraws / 8) << lo << ".." << hi;  // 100 expected
  }
}

std::vector<String> Lines(const std::string& utf8) {
  // Starting with one empty line means empty input yields one empty line, and a trailing newline
  // yields a trailing empty line.
  std::vector<String> lines(1);
  for (char16_t c : Utf8ToString(utf8)) {
    if (c == u'\n')
      lines.emplace_back();
    else
      lines.back().push_back(c);
  }
  return lines;
}

std::size_t Columns(const String& line) {
  std::size_t columns = 0;
  // Code units at or above U+3000 count as two columns and all others as one, so "アa" takes 3
  // columns.
  for (char16_t c : line) columns += c >= 0x3000 ? 2 : 1;
  return columns;
}

TEST(MessageBoxWrapTest, TheChurnTextFitsAScreenWidthAndLosesNothing) {
  const std::string text =
      "アセットの生成と破棄を大量に繰り返しています。コードが間違っている可能性があります。"
      "この動作が意図的であり、アプリを終了させたくない場合は engine/config.ini の [Asset] "
      "bEnableWarning を false に設定してください。";
  const std::size_t columns = BoxColumnsFor(1280);
  // At 1280 pixels the box allows at most 142 columns, since 142 * 9 = 1278.
  EXPECT_LT(columns * 9, 1280u);
  const std::vector<String> lines = Lines(WrapForBox(text, columns));
  EXPECT_GT(lines.size(), 1u);
  String joined;
  for (const String& line : lines) {
    EXPECT_LE(Columns(line), columns) << StringToUtf8(line);
    // A line may not begin with the Japanese full stop or comma; the break has to come after them.
    EXPECT_FALSE(line.starts_with(u"。") || line.starts_with(u"、")) << StringToUtf8(line);
    joined += line;
  }
  String expected = Utf8ToString(text);
  String joinedNoBlanks, expectedNoBlanks;  // a line broken at a blank drops that blank
  for (char16_t c : joined) if (c != u' ') joinedNoBlanks += c;
  for (char16_t c : expected) if (c != u' ') expectedNoBlanks += c;
  // Blanks are removed from both sides before comparing, so a dropped blank is the only loss
  // allowed.
  EXPECT_EQ(joinedNoBlanks, expectedNoBlanks);
}

TEST(MessageBoxWrapTest, LatinTextBreaksAtBlanksAndLongWordsAreCut) {
  // With width 9, "one two" fits in 7 columns but adding " three" would make 13, and "three four"
  // would be 10, so each break falls at a blank.
  EXPECT_EQ(WrapForBox("one two three four", 9), "one two\nthree\nfour");
  // A word with no blank is cut at exactly the width: 12 letters at width 5 give 5, 5 and 2.
  EXPECT_EQ(WrapForBox("abcdefghijkl", 5), "abcde\nfghij\nkl");
  EXPECT_EQ(WrapForBox("keep\nbreaks", 80), "keep\nbreaks");
  EXPECT_EQ(WrapForBox("", 10), "");
  EXPECT_EQ(BoxColumnsFor(0), 80u);       // screen unknown
  EXPECT_EQ(BoxColumnsFor(100), 20u);     // never narrower than this
}

// With no engine running (as at namespace scope, before Main), a resource is its kind's null
// object and says so on standard error, once per resource.
TEST(ResourceOutsideEngineTest, EachKindIsNullAndNamedOnStandardError) {
  // Capture starts before the first construction so that all four warnings land in `err`;
  // GetCapturedStderr ends it.
  testing::internal::CaptureStderr();
  const Font font(20);
  const Sound sound(Wave(100));
  const Texture texture(Image(2, 2, Color(255, 0, 0)));
  const GUI gui(GUIStyle::FromColor(Color(0, 140, 220)));
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(font.isNull());
  EXPECT_EQ(sound.id(), 0u);
  EXPECT_EQ(texture.id(), 0u);
  EXPECT_EQ(gui.id(), 0u);
  for (const char* kind : {"Font", "Sound", "Texture", "GUI"}) {
    const std::string line = std::string("a ") + kind + " was made while the engine is not running";
    const std::size_t at = err.find(line);
    ASSERT_NE(at, std::string::npos) << kind << "\n" << err;
    // Searching again from just past the first match must fail, so each kind is named exactly
    // once.
    EXPECT_EQ(err.find(line, at + 1), std::string::npos) << kind;
  }
  EXPECT_NE(err.find("resources are made inside Main"), std::string::npos);
  std::size_t lines = 0;
  for (char c : err) lines += c == '\n';
  // Exactly four newlines in the capture means no more than one line per resource.
  EXPECT_EQ(lines, 4u) << err;

  testing::internal::CaptureStderr();
  const Font none;  // the null object asked for by name is no mistake
  // A default-constructed Font is expected to write nothing to standard error.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

}  // namespace
}  // namespace vxl
