#pragma once
// Colours: 8-bit RGBA for drawing and pixels, floating-point RGBA for the device, HSV for hues.
#include <cstdint>

namespace vxl {

struct HSV;

/// Four straight (not premultiplied) 8-bit channels, in memory in the order r, g, b, a.
/// Read as one little-endian 32-bit word it is a<<24 | b<<16 | g<<8 | r (0xFF000000 is opaque
/// black). The default is transparent black, all four bytes 0.
struct Color {
  std::uint8_t r = 0;  ///< red, 0..255
  std::uint8_t g = 0;  ///< green, 0..255
  std::uint8_t b = 0;  ///< blue, 0..255
  std::uint8_t a = 0;  ///< alpha: 0 transparent, 255 opaque

  constexpr Color() = default;  ///< transparent black
  /// Red, green, blue and alpha; opaque unless an alpha is given.
  constexpr Color(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_ = 255)
      : r(r_), g(g_), b(b_), a(a_) {}
  /// The HSV conversion (hue wrapped into 0..360, channels rounded to nearest) with the alpha.
  Color(const HSV& hsv, std::uint8_t alpha = 255);  // NOLINT: block colours are written as HSV

  /// The little-endian word view of the four bytes.
  static constexpr Color FromWord(std::uint32_t word) {
    return {static_cast<std::uint8_t>(word), static_cast<std::uint8_t>(word >> 8),
            static_cast<std::uint8_t>(word >> 16), static_cast<std::uint8_t>(word >> 24)};
  }
  /// The four bytes as one little-endian word, as FromWord() reads it.
  constexpr std::uint32_t toWord() const {
    return std::uint32_t{r} | std::uint32_t{g} << 8 | std::uint32_t{b} << 16 |
           std::uint32_t{a} << 24;
  }

  /// The same colour with another alpha, clamped to 0..255.
  constexpr Color withAlpha(int alpha) const {
    return {r, g, b, static_cast<std::uint8_t>(alpha < 0 ? 0 : alpha > 255 ? 255 : alpha)};
  }
  /// The same colour with another alpha as a fraction, 0 transparent to 1 opaque (clamped,
  /// rounded to the nearest step; NaN is transparent): a fade is `color.withAlphaF(t)`.
  constexpr Color withAlphaF(double alpha) const {
    return withAlpha(alpha >= 1.0 ? 255 : alpha > 0.0 ? static_cast<int>(alpha * 255.0 + 0.5) : 0);
  }

  constexpr bool operator==(const Color&) const = default;  ///< all four channels equal
};
static_assert(sizeof(Color) == 4, "pixels and vertices copy colours as four bytes");

/// Four channels as doubles, 0 none to 1 full; used where the device takes floating-point colour.
struct ColorF {
  double r = 0.0;  ///< red
  double g = 0.0;  ///< green
  double b = 0.0;  ///< blue
  double a = 1.0;  ///< alpha: 0 transparent, 1 opaque

  constexpr ColorF() = default;  ///< opaque black
  /// Red, green, blue and alpha; opaque unless an alpha is given.
  constexpr ColorF(double r_, double g_, double b_, double a_ = 1.0) : r(r_), g(g_), b(b_), a(a_) {}
  /// Each channel, alpha included, divided by 255.
  constexpr ColorF(const Color& c)  // NOLINT: widening, nothing is lost
      : r(c.r / 255.0), g(c.g / 255.0), b(c.b / 255.0), a(c.a / 255.0) {}

  constexpr bool operator==(const ColorF&) const = default;  ///< all four channels equal
};

/// Hue in degrees (any value; conversion wraps it), saturation and value in 0..1.
struct HSV {
  double h = 0.0;  ///< hue in degrees: 0 red, 120 green, 240 blue
  double s = 0.0;  ///< saturation: 0 grey, 1 full colour
  double v = 0.0;  ///< value: 0 black, 1 full brightness

  constexpr HSV() = default;  ///< black
  constexpr HSV(double h_, double s_, double v_) : h(h_), s(s_), v(v_) {}  ///< hue, saturation, value
  /// From r, g, b (alpha is dropped). Grey gives hue 0 and saturation 0.
  explicit HSV(const Color& c);

  /// To 8-bit RGB with the given alpha. Channels outside 0..255 (s or v outside 0..1) clamp.
  Color toColor(std::uint8_t alpha = 255) const;

  constexpr bool operator==(const HSV&) const = default;  ///< all three equal
};

/// Hue adds or subtracts without wrapping; saturation and value are clamped to 0..1.
constexpr HSV operator+(const HSV& p, const HSV& q) {
  auto clamp01 = [](double x) { return x > 1.0 ? 1.0 : (x < 0.0 ? 0.0 : x); };
  return {p.h + q.h, clamp01(p.s + q.s), clamp01(p.v + q.v)};
}
constexpr HSV operator-(const HSV& p, const HSV& q) {
  auto clamp01 = [](double x) { return x > 1.0 ? 1.0 : (x < 0.0 ? 0.0 : x); };
  return {p.h - q.h, clamp01(p.s - q.s), clamp01(p.v - q.v)};
}

// Named opaque colours: the sixteen basic web colours and a few common others, with their web
// values.
namespace Palette {
inline constexpr Color Black(0, 0, 0);            ///< #000000
inline constexpr Color Silver(192, 192, 192);     ///< #C0C0C0
inline constexpr Color Gray(128, 128, 128);       ///< #808080
inline constexpr Color White(255, 255, 255);      ///< #FFFFFF
inline constexpr Color Maroon(128, 0, 0);         ///< #800000
inline constexpr Color Red(255, 0, 0);            ///< #FF0000
inline constexpr Color Purple(128, 0, 128);       ///< #800080
inline constexpr Color Fuchsia(255, 0, 255);      ///< #FF00FF
inline constexpr Color Green(0, 128, 0);          ///< #008000
inline constexpr Color Lime(0, 255, 0);           ///< #00FF00
inline constexpr Color Olive(128, 128, 0);        ///< #808000
inline constexpr Color Yellow(255, 255, 0);       ///< #FFFF00
inline constexpr Color Navy(0, 0, 128);           ///< #000080
inline constexpr Color Blue(0, 0, 255);           ///< #0000FF
inline constexpr Color Teal(0, 128, 128);         ///< #008080
inline constexpr Color Aqua(0, 255, 255);         ///< #00FFFF
inline constexpr Color Cyan = Aqua;               ///< #00FFFF, Aqua's other name
inline constexpr Color Magenta = Fuchsia;         ///< #FF00FF, Fuchsia's other name
inline constexpr Color Orange(255, 165, 0);       ///< #FFA500
inline constexpr Color Pink(255, 192, 203);       ///< #FFC0CB
inline constexpr Color Brown(165, 42, 42);        ///< #A52A2A
inline constexpr Color Gold(255, 215, 0);         ///< #FFD700
inline constexpr Color SkyBlue(135, 206, 235);    ///< #87CEEB
inline constexpr Color MidnightBlue(25, 25, 112); ///< #191970, the block-breaker's score panel
inline constexpr Color Transparent(0, 0, 0, 0);   ///< transparent black, Color's default
}  // namespace Palette

}  // namespace vxl
