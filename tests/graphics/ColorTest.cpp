/*
 * Checks the colour types against fixed numbers: the byte layout of Color and its packing into a
 * 32-bit word, scaling into ColorF, HSV conversion both ways with its wrapping, rounding and
 * clamping, HSV sums, the alpha helpers, the named palette and the degree and radian helpers.
 * Values are built through the public constructors and compared with expected results, and the
 * parameterised suites run one check per table row so a failing row is named by its index.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "vxl/Color.hpp"
#include "vxl/Math.hpp"

namespace vxl {
namespace {

// Reading the object through a byte pointer checks the member order r, g, b, a; toWord must then
// put r in the low byte, so Color(1, 2, 3, 4) packs to 0x04030201.
TEST(Color, BytesAreRgbaInMemoryAndLittleEndianAsAWord) {
  const Color c(1, 2, 3, 4);
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(&c);
  EXPECT_EQ(bytes[0], 1);
  EXPECT_EQ(bytes[3], 4);
  EXPECT_EQ(c.toWord(), 0x04030201u);
  EXPECT_EQ(Color::FromWord(0xFFFFFFFF), Color(255, 255, 255, 255));
  // FromWord reverses that packing: in 0xFF000000 only the top byte, alpha, is set.
  EXPECT_EQ(Color::FromWord(0xFF000000), Color(0, 0, 0, 255));
}

// Each channel is byte / 255, so 128 gives about 0.50196 and an alpha of 51 gives exactly 0.2.
TEST(Color, ColorFDividesEveryChannelBy255) {
  const ColorF f(Color(255, 128, 0, 255));
  EXPECT_DOUBLE_EQ(f.r, 1.0);
  EXPECT_DOUBLE_EQ(f.g, 128.0 / 255.0);
  EXPECT_NEAR(f.g, 0.50196, 1e-5);
  EXPECT_DOUBLE_EQ(f.b, 0.0);
  EXPECT_DOUBLE_EQ(ColorF(Color(0, 0, 0, 51)).a, 0.2);
}

struct HsvCase {
  HSV hsv;
  Color expected;
};

class HsvToColor : public testing::TestWithParam<HsvCase> {};

// The rows give their expected Color with three channels and compare it with toColor(255), so they
// pass only if an omitted alpha is 255.
TEST_P(HsvToColor, WrapsHueAndRoundsChannels) {
  EXPECT_EQ(GetParam().hsv.toColor(255), GetParam().expected);
}

// Hue wraps modulo 360 both ways: -420 + 720 = 300 gives magenta like -60, and 720 gives red like
// 0 and 360.
INSTANTIATE_TEST_SUITE_P(
    Table, HsvToColor,
    testing::Values(HsvCase{{0, 1, 1}, {255, 0, 0}}, HsvCase{{120, 1, 1}, {0, 255, 0}},
                    HsvCase{{240, 1, 1}, {0, 0, 255}}, HsvCase{{360, 1, 1}, {255, 0, 0}},
                    HsvCase{{720, 1, 1}, {255, 0, 0}}, HsvCase{{-60, 1, 1}, {255, 0, 255}},
                    HsvCase{{-420, 1, 1}, {255, 0, 255}}, HsvCase{{60, 1, 1}, {255, 255, 0}},
                    HsvCase{{30, 1, 1}, {255, 128, 0}},  // 127.5 + 0.5 truncates to 128
                    HsvCase{{420, 1, 1}, {255, 255, 0}},  // wraps to 60 degrees
                    // Greys: every channel is v * 255 + 0.5 truncated, whatever the hue.
                    HsvCase{{200, 0, 0.5}, {128, 128, 128}}, HsvCase{{0, 0, 0.2}, {51, 51, 51}},
                    HsvCase{{0, 0, 0.001}, {0, 0, 0}},
                    // Out of range saturation or value clamps instead of wrapping the byte.
                    HsvCase{{0, 0, 2.0}, {255, 255, 255}}, HsvCase{{0, 2.0, 1}, {255, 0, 0}},
                    // A hue a hair below 0 is a whole turn less a rounding error: red, not magenta.
                    HsvCase{{-1e-15, 1, 1}, {255, 0, 0}}, HsvCase{{-1e-14, 1, 1}, {255, 0, 0}},
                    HsvCase{{360 - 1e-13, 1, 1}, {255, 0, 0}},
                    // No hue at all is taken as 0 rather than an undefined sector.
                    HsvCase{{std::numeric_limits<double>::quiet_NaN(), 1, 1}, {255, 0, 0}},
                    HsvCase{{std::numeric_limits<double>::infinity(), 1, 1}, {255, 0, 0}}));

TEST(Hsv, AlphaIsPassedThroughAndColorConvertsImplicitly) {
  EXPECT_EQ(HSV(120, 1, 1).toColor(7).a, 7);
  const Color c = HSV(240, 1, 1);
  EXPECT_EQ(c, Color(0, 0, 255, 255));
}

struct RgbCase {
  Color color;
  HSV expected;
};

class ColorToHsv : public testing::TestWithParam<RgbCase> {};

TEST_P(ColorToHsv, MatchesTheSectorFormulas) {
  // The last row's alpha of 9 has no part in the expected HSV.
  const HSV got(GetParam().color);
  EXPECT_NEAR(got.h, GetParam().expected.h, 1e-9);
  EXPECT_NEAR(got.s, GetParam().expected.s, 1e-9);
  EXPECT_NEAR(got.v, GetParam().expected.v, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ColorToHsv,
    testing::Values(RgbCase{{0, 0, 0}, {0, 0, 0}}, RgbCase{{255, 255, 255}, {0, 0, 1}},
                    RgbCase{{128, 128, 128}, {0, 0, 128 / 255.0}},
                    RgbCase{{255, 0, 0}, {0, 1, 1}}, RgbCase{{0, 255, 0}, {120, 1, 1}},
                    RgbCase{{0, 0, 255}, {240, 1, 1}}, RgbCase{{255, 0, 255}, {300, 1, 1}},
                    RgbCase{{255, 255, 0}, {60, 1, 1}}, RgbCase{{0, 255, 255}, {180, 1, 1}},
                    RgbCase{{255, 0, 128}, {360 - 128 * 60 / 255.0, 1, 1}},
                    RgbCase{{200, 100, 50, 9}, {20, 0.75, 200 / 255.0}}));

// The round trip relies on toColor's + 0.5 rounding undoing the / 255 of HSV(Color); 7, 7, 7 takes
// the zero-saturation path.
TEST(Hsv, RoundTripsThroughColorForPrimaryAndMixedColours) {
  for (const Color c : {Color(255, 0, 0), Color(12, 200, 99), Color(250, 250, 1), Color(7, 7, 7)})
    EXPECT_EQ(HSV(c).toColor(255), c);
}

// Saturation and value clamp into 0..1 after each sum or difference (0.8 + 0.5 gives 1.0, 0.2 -
// 0.5 gives 0.0), while hue is a plain 350 + 20 = 370 or 10 - 40 = -30, left for toColor to wrap.
// The static_assert requires the sum to be usable in a constant expression.
TEST(Hsv, SumsClampSaturationAndValueButNotHue) {
  const HSV sum = HSV(350, 0.8, 0.9) + HSV(20, 0.5, 0.5);
  EXPECT_EQ(sum, HSV(370, 1.0, 1.0));
  const HSV difference = HSV(10, 0.2, 0.3) - HSV(40, 0.5, 0.1);
  EXPECT_EQ(difference, HSV(-30, 0.0, 0.3 - 0.1));
  static_assert((HSV(0, 0.5, 0.5) + HSV(0, 0.25, 0)).s == 0.75);
}

TEST(Color, WithAlphaKeepsTheChannelsAndPaletteHasTheWebValues) {
  static_assert(Color(1, 2, 3, 4).withAlpha(200) == Color(1, 2, 3, 200));
  EXPECT_EQ(Palette::Orange.withAlpha(0), Color(255, 165, 0, 0));
  // Out of range clamps instead of wrapping round a byte; a fraction rounds to the nearest step.
  const struct {
    int alpha;
    double fraction;
    std::uint8_t expected;
  } cases[] = {{300, 1.5, 255}, {-5, -0.2, 0}, {128, 0.5, 128}, {255, 1.0, 255}, {0, 0.0, 0}, {26, 0.1, 26}};
  for (const auto& c : cases) {
    EXPECT_EQ(Palette::Orange.withAlpha(c.alpha).a, c.expected) << c.alpha;
    EXPECT_EQ(Palette::Orange.withAlphaF(c.fraction).a, c.expected) << c.fraction;
  }
  // A NaN fraction gives alpha 0 and a huge finite one clamps to 255.
  EXPECT_EQ(Palette::Orange.withAlphaF(std::nan("")).a, 0);
  EXPECT_EQ(Palette::Orange.withAlphaF(1e300).a, 255);
  struct Named {
    Color color;
    std::uint32_t rgb;
  };
  const Named named[] = {
      {Palette::Black, 0x000000},   {Palette::Silver, 0xC0C0C0}, {Palette::Gray, 0x808080},
      {Palette::White, 0xFFFFFF},   {Palette::Maroon, 0x800000}, {Palette::Red, 0xFF0000},
      {Palette::Purple, 0x800080},  {Palette::Fuchsia, 0xFF00FF}, {Palette::Green, 0x008000},
      {Palette::Lime, 0x00FF00},    {Palette::Olive, 0x808000},  {Palette::Yellow, 0xFFFF00},
      {Palette::Navy, 0x000080},    {Palette::Blue, 0x0000FF},   {Palette::Teal, 0x008080},
      {Palette::Aqua, 0x00FFFF},    {Palette::Orange, 0xFFA500}, {Palette::Pink, 0xFFC0CB},
      {Palette::Brown, 0xA52A2A},   {Palette::Gold, 0xFFD700},   {Palette::SkyBlue, 0x87CEEB},
  };
  for (const Named& n : named) {
    // The table writes web colours as 0xRRGGBB; swapping the red and blue bytes and adding full
    // alpha gives the word FromWord reads, so 0xFFA500 becomes 0xFF00A5FF.
    const Color expected = Color::FromWord(0xFF000000 | (n.rgb & 0xFF) << 16 | (n.rgb & 0xFF00) | n.rgb >> 16);
    EXPECT_EQ(n.color, expected) << std::hex << n.rgb;
  }
}

// The angle helpers games use with pies, arcs and rotations.
TEST(MathTest, DegreesAndRadiansConvertBothWays) {
  // The static_asserts require both conversions to be constexpr and exact at 180 degrees.
  static_assert(Math::ToRadians(180.0) == Math::Pi);
  static_assert(ToDegrees(Math::Pi) == 180.0);
  EXPECT_DOUBLE_EQ(ToRadians(90.0), Math::Pi / 2);
  EXPECT_DOUBLE_EQ(ToDegrees(ToRadians(-37.5)), -37.5);
  EXPECT_DOUBLE_EQ(Math::TwoPi, ToRadians(360.0));
}

}  // namespace
}  // namespace vxl
