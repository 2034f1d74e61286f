#include "vxl/Color.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace vxl {
namespace {

// A rounded channel value stored in a byte. Values out of range (s or v outside 0..1) clamp
// instead of wrapping, so a slightly bright HSV stays white rather than turning dark.
std::uint8_t ToChannel(double value) {
  if (!(value > 0.0)) return 0;  // also NaN
  if (value >= 255.0) return 255;
  return static_cast<std::uint8_t>(value);
}

}  // namespace

Color::Color(const HSV& hsv, std::uint8_t alpha) : Color(hsv.toColor(alpha)) {}

HSV::HSV(const Color& c) {
  double red = c.r / 255.0;
  double green = c.g / 255.0;
  double blue = c.b / 255.0;
  // Sort the channels so that red holds the largest; k shifts the hue back to the right sector.
  double k = 0.0;
  if (blue > green) {
    std::swap(green, blue);
    k = -360.0;
  }
  if (green > red) {
    std::swap(red, green);
    k = -120.0 - k;
  }
  const double chroma = red - std::min(green, blue);
  // The tiny terms keep grey (chroma 0) and black (red 0) from dividing by zero.
  h = std::fabs((green - blue) * 60.0 / (chroma + 1e-20) + k);
  s = chroma / (red + 1e-20);
  v = red;
}

Color HSV::toColor(std::uint8_t alpha) const {
  const double turns = h / 360.0;
  double f6 = (turns - std::floor(turns)) * 6.0;
  if (!(f6 >= 0.0)) f6 = 0.0;  // an infinite or NaN hue; converting NaN to int is undefined
  // A hue a hair below a whole turn rounds the fraction up to 1: f6 reaches 6.0, which as sector
  // 6 would fall to the magenta branch. Sector 5 at f = 1 gives the red it stands for.
  const int sector = std::min(static_cast<int>(f6), 5);
  const double f = f6 - sector;
  const std::uint8_t V = ToChannel(v * 255.0 + 0.5);
  const std::uint8_t P = ToChannel((1.0 - s) * v * 255.0 + 0.5);
  const std::uint8_t Q = ToChannel((1.0 - s * f) * v * 255.0 + 0.5);
  const std::uint8_t T = ToChannel((1.0 - (1.0 - f) * s) * v * 255.0 + 0.5);
  switch (sector) {
    case 0: return {V, T, P, alpha};
    case 1: return {Q, V, P, alpha};
    case 2: return {P, V, T, alpha};
    case 3: return {P, Q, V, alpha};
    case 4: return {T, P, V, alpha};
    default: return {V, P, Q, alpha};
  }
}

}  // namespace vxl
