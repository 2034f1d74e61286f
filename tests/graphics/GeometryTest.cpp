#include <gtest/gtest.h>

#include <climits>

#include "vxl/Geometry.hpp"

namespace vxl {
namespace {

struct RectPointCase {
  Point p;
  bool inside;
};

TEST(Rect, ContainsIncludesLeftAndTopEdgesOnly) {
  const Rect r(10, 20, 30, 40);
  const RectPointCase cases[] = {
      {{10, 20}, true},  {{39, 59}, true},  {{40, 20}, false}, {{10, 60}, false},
      {{9, 30}, false},  {{20, 19}, false}, {{25, 35}, true},  {{40, 60}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(r.contains(c.p), c.inside) << c.p.x << "," << c.p.y;
    EXPECT_EQ(RectF(r).contains(c.p), c.inside) << c.p.x << "," << c.p.y;
  }
  EXPECT_TRUE(RectF(0, 0, 1, 1).contains(Vec2(0.999, 0.0)));
  EXPECT_FALSE(RectF(0, 0, 1, 1).contains(Vec2(1.0, 0.5)));
  EXPECT_FALSE(Rect(0, 0, 0, 5).contains({0, 0}));  // empty
  EXPECT_FALSE(Rect(0, 0, -5, 5).contains({-2, 1}));  // negative sizes are not normalised
  // The right edge is computed without overflowing.
  EXPECT_TRUE(Rect(INT_MAX - 1, 0, 10, 1).contains({INT_MAX, 0}));
}

TEST(Circle, PerimeterCountsAsInside) {
  const Circle c(10, 10, 5);
  EXPECT_TRUE(c.contains(Vec2(15, 10)));
  EXPECT_TRUE(c.contains(Point(13, 14)));  // 3-4-5
  EXPECT_FALSE(c.contains(Vec2(15.0001, 10)));
  EXPECT_FALSE(c.contains(Point(14, 14)));
  EXPECT_TRUE(Circle(0, 0, 0).contains(Vec2(0, 0)));
}

struct RectCircleCase {
  const char* name;
  RectF rect;
  Circle circle;
  bool hit;
};

TEST(Intersects, RectAndCircle) {
  const RectF r(0, 0, 10, 20);
  const RectCircleCase cases[] = {
      {"centre inside", r, {5, 5, 1}, true},
      {"touches right side", r, {13, 10, 3}, true},
      {"just off right side", r, {13.0001, 10, 3}, false},
      {"touches left side", r, {-3, 10, 3}, true},
      {"touches top side", r, {5, -2, 2}, true},
      {"touches bottom side", r, {5, 22, 2}, true},
      {"just off bottom", r, {5, 22.5, 2}, false},
      {"corner within radius", r, {13, 24, 5}, true},      // corner (10, 20) at distance 5
      {"corner just outside", r, {13, 24, 4.999}, false},  // inside both band tests
      {"beside the corner, within the bands", r, {12, -2, 2.5}, false},
      {"circle around the rectangle", r, {5, 10, 100}, true},
      {"integer rectangle converts", RectF(Rect(100, 100, 4, 4)), {102, 106, 2}, true},
  };
  for (const auto& c : cases) EXPECT_EQ(intersects(c.rect, c.circle), c.hit) << c.name;
}

struct LineCircleCase {
  const char* name;
  Line line;
  Circle circle;
  bool hit;
};

TEST(Intersects, SegmentAndCircle) {
  const LineCircleCase cases[] = {
      {"crosses the middle", {0, 0, 10, 0}, {5, 3, 3}, true},
      {"passes just outside", {0, 0, 10, 0}, {5, 3.001, 3}, false},
      {"the line would hit but the segment ends before", {0, 0, 10, 0}, {14, 1, 3}, false},
      {"end point within radius", {0, 0, 10, 0}, {12, 0, 2}, true},
      {"begin point nearest", {0, 0, 10, 0}, {-3, 4, 5}, true},
      {"begin point nearest, just outside", {0, 0, 10, 0}, {-3, 4, 4.99}, false},
      {"degenerate segment is a point", {2, 2, 2, 2}, {5, 6, 5}, true},
      {"degenerate segment outside", {2, 2, 2, 2}, {5, 6, 4.99}, false},
      {"diagonal", {0, 0, 10, 10}, {10, 0, 7.0711}, true},
      {"diagonal, short", {0, 0, 10, 10}, {10, 0, 7.07}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(intersects(c.line, c.circle), c.hit) << c.name;
}

TEST(Rect, StretchedGrowsOrShrinksOnEverySide) {
  static_assert(Rect(10, 20, 30, 40).stretched({2, 3}) == Rect(8, 17, 34, 46));
  static_assert(Rect(10, 20, 30, 40).stretched({-5, -1}) == Rect(15, 21, 20, 38));
  EXPECT_EQ(Rect(0, 0, 4, 4).stretched({-3, -3}), Rect(3, 3, -2, -2));
}

TEST(Rect, CallOperatorMapsARegionOntoTheRectangle) {
  TextureRegion region;
  region.uv = {0.25f, 0.5f, 0.75f, 1.0f};
  region.size = {999, 999};  // not used
  const TexturedQuad q = Rect(10, 20, 5, 7)(region);
  EXPECT_EQ(q.texture, region.texture);
  EXPECT_EQ(q.uv, region.uv);
  EXPECT_EQ(q.quad, Quad({10, 20}, {15, 20}, {15, 27}, {10, 27}));
  EXPECT_EQ(q.center, Vec2(12, 23));  // halves truncate
  // Truncation is toward zero for negative sizes too: -5 / 2 is -2.
  EXPECT_EQ(Rect(10, 20, -5, -7)(region).center, Vec2(8, 17));
}

}  // namespace
}  // namespace vxl
