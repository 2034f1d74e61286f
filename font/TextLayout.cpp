/*
 * Positions for a measured text: centred on a point, or centred across a window.
 */
#include "font/TextLayout.hpp"

namespace vxl {

Vec2 CenteredAt(const Vec2& centre, const Rect& region) {
  return {centre.x - region.w / 2, centre.y - region.h / 2};
}

double CenteredAcross(std::int32_t windowWidth, double width) { return (windowWidth - width) * 0.5; }

}  // namespace vxl
