#pragma once
// Geometry primitives. Coordinates are pixels, origin top left, y downwards.
#include <cstdint>

namespace vxl {

// A point or a size in whole pixels.
struct Point {
  std::int32_t x = 0;
  std::int32_t y = 0;

  constexpr Point() = default;
  constexpr Point(std::int32_t x_, std::int32_t y_) : x(x_), y(y_) {}
  constexpr bool operator==(const Point&) const = default;
};

// An integer rectangle: top-left corner and size. Contains x in [x, x + w) and y in [y, y + h).
struct Rect {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t w = 0;
  std::int32_t h = 0;

  constexpr Rect() = default;
  constexpr Rect(std::int32_t x_, std::int32_t y_, std::int32_t w_, std::int32_t h_)
      : x(x_), y(y_), w(w_), h(h_) {}
  constexpr bool operator==(const Rect&) const = default;
};

}  // namespace vxl
