/*
 * Unit tests fix the boundary rules of the geometry types. Rectangles contain points half-open,
 * while circles, triangles and ellipses include their outline, and every intersects overload
 * counts touching as meeting, checked in both argument orders and with reversed segments where
 * shown. Table-driven cases run in loops whose failure messages print the case name or
 * coordinates. Magnitudes near 1e±200, 1e308 and the int32 limits check that squares and sums give
 * right answers where a plain formula would overflow or underflow. The EachWithNaN helpers build
 * NaN variants to check that any NaN makes containment and intersection false.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "vxl/Geometry.hpp"

namespace vxl {
namespace {

// One point tested against a rectangle with its expected answer; the same table is used for Rect
// and for its RectF conversion.
struct RectPointCase {
  Point p;
  bool inside;
};

TEST(Rect, ContainsIncludesLeftAndTopEdgesOnly) {
  // Rect(10, 20, 30, 40) holds x 10..39 and y 20..59: the right edge 40 and bottom edge 60 lie
  // outside, so (39, 59) is in and (40, 20) and (10, 60) are out.
  const Rect r(10, 20, 30, 40);
  const RectPointCase cases[] = {
      {{10, 20}, true},  {{39, 59}, true},  {{40, 20}, false}, {{10, 60}, false},
      {{9, 30}, false},  {{20, 19}, false}, {{25, 35}, true},  {{40, 60}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(r.contains(c.p), c.inside) << c.p.x << "," << c.p.y;
    // The conversion to RectF must keep the same half-open answer for integer points.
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
  // Circle(10, 10, 5): (13, 14) lies sqrt(9 + 16) = 5 from the centre, on the perimeter, while
  // (14, 14) lies sqrt(32), about 5.66, away and is out.
  const Circle c(10, 10, 5);
  EXPECT_TRUE(c.contains(Vec2(15, 10)));
  EXPECT_TRUE(c.contains(Point(13, 14)));  // 3-4-5
  EXPECT_FALSE(c.contains(Vec2(15.0001, 10)));
  EXPECT_FALSE(c.contains(Point(14, 14)));
  // A zero radius still contains its own centre, because the perimeter counts as inside.
  EXPECT_TRUE(Circle(0, 0, 0).contains(Vec2(0, 0)));
}

// A named rectangle and circle pair with whether they should meet; the name is streamed when a row
// fails.
struct RectCircleCase {
  const char* name;
  RectF rect;
  Circle circle;
  bool hit;
};

TEST(Intersects, RectAndCircle) {
  // r spans x 0..10 and y 0..20. A circle whose centre lies diagonally past a corner must reach
  // the corner itself, not merely the band beside each side.
  const RectF r(0, 0, 10, 20);
  // Beside the corner, the centre (12, -2) is 2 right of the right side and 2 above the top, both
  // within radius 2.5, yet the corner (10, 0) is sqrt(8), about 2.83, away, so the pair must not
  // meet.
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
      // Squares of these overflow or underflow a double; the corner is 1.414 units from the centre.
      {"huge, corner within radius", {0, 0, 1e200, 1e200}, {2e200, 2e200, 1.5e200}, true},
      {"huge, corner out of reach", {0, 0, 1e200, 1e200}, {2e200, 2e200, 1.3e200}, false},
      {"tiny, corner within radius", {0, 0, 1e-200, 1e-200}, {2e-200, 2e-200, 1.5e-200}, true},
      {"tiny, corner out of reach", {0, 0, 1e-200, 1e-200}, {2e-200, 2e-200, 1.3e-200}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(intersects(c.rect, c.circle), c.hit) << c.name;
}

// A named segment and circle pair with whether they should meet.
struct LineCircleCase {
  const char* name;
  Line line;
  Circle circle;
  bool hit;
};

TEST(Intersects, SegmentAndCircle) {
  // Diagonal: the point of (0, 0)-(10, 10) nearest (10, 0) is (5, 5), sqrt(50) ≈ 7.07107 away, so
  // radius 7.0711 reaches it and 7.07 does not. In the segment-ends-before row the line y = 0
  // passes 1 from (14, 1), but the end (10, 0) is sqrt(17) ≈ 4.12 away, beyond radius 3.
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
      // Squares of these coordinates overflow or underflow a double.
      {"very long, through the circle", {-1e160, 0, 1e160, 0}, {0, 0.5, 1}, true},
      {"very long, past the circle", {-1e160, 0, 1e160, 0}, {0, 1.5, 1}, false},
      {"ends at the limits of double", {-1e308, -1e308, 1e308, 1e308}, {0, 0, 1}, true},
      {"ends at the limits of double, past", {-1e308, -1e308, 1e308, 1e308}, {0, 1e300, 1}, false},
      {"huge circle beside the segment", {0, 0, 1e300, 0}, {5e299, 0.9e299, 1e299}, true},
      {"huge circle just off the segment", {0, 0, 1e300, 0}, {5e299, 1.1e299, 1e299}, false},
      {"tiny circle on the segment", {0, 0, 1e-200, 0}, {0.5e-200, 0.9e-200, 1e-200}, true},
      {"tiny circle just off the segment", {0, 0, 1e-200, 0}, {0.5e-200, 1.1e-200, 1e-200}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(intersects(c.line, c.circle), c.hit) << c.name;
}

TEST(Rect, StretchedGrowsOrShrinksOnEverySide) {
  // stretched moves every edge out by the amount, so each size grows by twice it: 30 + 2 * 2 = 34,
  // 40 + 2 * 3 = 46, and the corner moves back to (8, 17). These run at compile time, so stretched
  // must be constexpr.
  static_assert(Rect(10, 20, 30, 40).stretched({2, 3}) == Rect(8, 17, 34, 46));
  static_assert(Rect(10, 20, 30, 40).stretched({-5, -1}) == Rect(15, 21, 20, 38));
  // Shrinking past zero is not clamped: width 4 less 2 * 3 gives -2.
  EXPECT_EQ(Rect(0, 0, 4, 4).stretched({-3, -3}), Rect(3, 3, -2, -2));
}

TEST(Rect, CallOperatorMapsARegionOntoTheRectangle) {
  TextureRegion region;
  region.uv = {0.25f, 0.5f, 0.75f, 1.0f};
  region.size = {999, 999};  // not used
  // The call operator keeps the region's texture and uv but lays the quad over the rectangle:
  // top-left, top-right, bottom-right, bottom-left.
  const TexturedQuad q = Rect(10, 20, 5, 7)(region);
  EXPECT_EQ(q.texture, region.texture);
  EXPECT_EQ(q.uv, region.uv);
  EXPECT_EQ(q.quad, Quad({10, 20}, {15, 20}, {15, 27}, {10, 27}));
  // Integer halves: 10 + 5 / 2 = 12 and 20 + 7 / 2 = 23, unlike Rect::center, which keeps 1.5.
  EXPECT_EQ(q.center, Vec2(12, 23));  // halves truncate
  // Truncation is toward zero for negative sizes too: -5 / 2 is -2.
  EXPECT_EQ(Rect(10, 20, -5, -7)(region).center, Vec2(8, 17));
}

// ---- Shape against shape: touching counts as intersecting ----

struct RectRectCase {
  const char* name;
  // Both are integer rectangles; each row also runs with them swapped, so the answer must be
  // symmetric.
  Rect a, b;
  bool hit;
};

TEST(Intersects, RectanglesIncludeTheirEdges) {
  // For intersection, a covers x 0..10 and y 0..10 inclusive, so a rectangle starting at x 10
  // touches and counts, while one at x 11 leaves a gap; contains, by contrast, leaves x 10
  // outside.
  const Rect a(0, 0, 10, 10);
  // In the first limit row, a's right edge is INT_MAX + 5; wrapped to 32 bits it would be INT_MIN
  // + 4, inside b's span from INT_MIN, so only a wide sum keeps the answer false.
  const RectRectCase cases[] = {
      {"overlap", a, {5, 5, 10, 10}, true},
      {"one inside the other", a, {2, 2, 3, 3}, true},
      {"right edge touches left edge", a, {10, 0, 5, 5}, true},
      {"bottom edge touches top edge", a, {3, 10, 5, 5}, true},
      {"corners touch", a, {10, 10, 5, 5}, true},
      {"one pixel apart", a, {11, 0, 5, 5}, false},
      {"above", a, {0, -6, 5, 5}, false},
      {"left of", a, {-20, 2, 19, 5}, false},
      {"same column, far below", a, {0, 100, 10, 10}, false},
      // Right edges near the int32 limit are summed in 64 bits, not wrapped to negative.
      {"near the limit", {INT_MAX - 5, 0, 10, 10}, {INT_MIN, 0, 10, 10}, false},
      {"near the limit, overlapping", {INT_MAX - 5, 0, 10, 10}, {INT_MAX - 1, 5, 1, 1}, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(intersects(c.a, c.b), c.hit) << c.name;
    EXPECT_EQ(intersects(c.b, c.a), c.hit) << c.name << " (swapped)";
  }
  // Floating rectangles touching only at the corner (1.5, 1.5) still meet; 0.0001 further right
  // they do not.
  EXPECT_TRUE(intersects(RectF(0, 0, 1.5, 1.5), RectF(1.5, 1.5, 1, 1)));
  EXPECT_FALSE(intersects(RectF(0, 0, 1.5, 1.5), RectF(1.5001, 0, 1, 1)));
  EXPECT_TRUE(intersects(RectF(0, 0, 10, 10), RectF(-5, -5, 30, 30)));
}

TEST(Intersects, CirclesTouchingOrOverlapping) {
  struct Case {
    Circle a, b;
    bool hit;
  };
  // Circles meet when the distance between centres is at most the sum of the radii: 5 = 3 + 2
  // along the axis, and sqrt(9 + 16) = 5 on the diagonal. In the huge rows 3e200 = 1e200 + 2e200,
  // so they touch without any square being formed in range.
  const Case cases[] = {
      {{0, 0, 3}, {5, 0, 2}, true},        // touching
      {{0, 0, 3}, {5.0001, 0, 2}, false},
      {{0, 0, 3}, {3, 4, 2}, true},        // 3-4-5, touching on a diagonal
      {{0, 0, 3}, {3, 4, 1.999}, false},
      {{0, 0, 10}, {1, 1, 1}, true},       // one inside the other
      {{2, 2, 0}, {2, 2, 0}, true},        // two points at the same place
      {{0, 0, 1e200}, {3e200, 0, 2e200}, true},  // squares beyond the largest double
      {{0, 0, 1e200}, {3e200, 0, 1.9e200}, false},
      {{0, 0, 1e-200}, {3e-200, 0, 2e-200}, true},  // squares below the smallest
      {{0, 0, 1e-200}, {3e-200, 0, 1.9e-200}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(intersects(c.a, c.b), c.hit) << c.a.x << "," << c.a.y << " r" << c.a.r << " / " << c.b.x << ","
                                           << c.b.y << " r" << c.b.r;
    // The same row swapped must give the same answer.
    EXPECT_EQ(intersects(c.b, c.a), c.hit);
  }
}

// A named pair of segments with whether they should meet; also reused for rectangle-and-segment
// rows.
struct LineLineCase {
  const char* name;
  Line a, b;
  bool hit;
};

TEST(Intersects, Segments) {
  // In the collinear rows all four points lie on one line, so only whether their extents overlap
  // decides: touching at (10, 0) meets, a gap up to 11 does not. Segments whose ends coincide act
  // as single points.
  const LineLineCase cases[] = {
      {"cross", {0, 0, 10, 10}, {0, 10, 10, 0}, true},
      {"T: an end on the other", {0, 0, 10, 0}, {5, 0, 5, 8}, true},
      {"ends meet", {0, 0, 10, 0}, {10, 0, 20, 5}, true},
      {"lines would cross beyond the ends", {0, 0, 4, 4}, {0, 10, 10, 0}, false},
      {"parallel", {0, 0, 10, 0}, {0, 1, 10, 1}, false},
      {"collinear, overlapping", {0, 0, 10, 0}, {5, 0, 15, 0}, true},
      {"collinear, touching", {0, 0, 10, 0}, {10, 0, 15, 0}, true},
      {"collinear, apart", {0, 0, 10, 0}, {11, 0, 15, 0}, false},
      {"collinear diagonal, apart", {0, 0, 2, 2}, {3, 3, 4, 4}, false},
      {"a point on the segment", {0, 0, 10, 10}, {4, 4, 4, 4}, true},
      {"a point off the segment, on its line", {0, 0, 10, 10}, {11, 11, 11, 11}, false},
      {"a point beside it", {0, 0, 10, 10}, {4, 5, 4, 5}, false},
      {"two equal points", {3, 3, 3, 3}, {3, 3, 3, 3}, true},
      {"two different points", {3, 3, 3, 3}, {3, 4, 3, 4}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(intersects(c.a, c.b), c.hit) << c.name;
    EXPECT_EQ(intersects(c.b, c.a), c.hit) << c.name << " (swapped)";
    // Reversing b's ends must not change the answer, so the result cannot depend on segment
    // direction.
    EXPECT_EQ(intersects(c.a, Line(c.b.end, c.b.begin)), c.hit) << c.name << " (reversed)";
  }
}

TEST(Intersects, RectangleAndSegment) {
  const RectF r(10, 10, 20, 10);  // edges x 10..30, y 10..20
  // Each row leaves its first segment empty; only b is tested against r. Cuts a corner: the line y
  // = x - 20 meets the rectangle only at its corner (30, 10), which counts as touching. Misses the
  // corner: every point has x of at least 31, right of the edge at 30.
  const LineLineCase cases[] = {
      {"inside", {}, {12, 12, 15, 15}, true},
      {"crosses through both sides", {}, {0, 15, 40, 15}, true},
      {"one end inside", {}, {20, 15, 50, 50}, true},
      {"an end on the right edge", {}, {30, 15, 40, 15}, true},
      {"an end on the corner", {}, {30, 20, 40, 30}, true},
      {"grazes the bottom edge", {}, {0, 20, 40, 20}, true},
      {"cuts a corner", {}, {25, 5, 35, 15}, true},
      {"misses the corner", {}, {31, 5, 40, 14}, false},
      {"above", {}, {0, 9, 40, 9}, false},
      {"stops short", {}, {0, 15, 9.5, 15}, false},
      {"a point inside", {}, {11, 11, 11, 11}, true},
      {"a point outside", {}, {31, 11, 31, 11}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(intersects(r, c.b), c.hit) << c.name;
    // The reversed segment must give the same answer.
    EXPECT_EQ(intersects(r, Line(c.b.end, c.b.begin)), c.hit) << c.name << " (reversed)";
  }
}

// ---- Point tests of the new shapes ----

TEST(Triangle, ContainsItsInsideAndEdgesInEitherWinding) {
  struct Case {
    Vec2 p;
    bool inside;
  };
  // The two triangles list the same corners in opposite orders, so containment must not depend on
  // winding. Both have legs along the axes to (10, 0) and (0, 10).
  const Triangle clockwise{{0, 0}, {10, 0}, {0, 10}};
  const Triangle anticlockwise{{0, 0}, {0, 10}, {10, 0}};
  // (5, 5) lies on the hypotenuse x + y = 10, so it is inside; (5.01, 5) sums to 10.01 and is out.
  const Case cases[] = {
      {{2, 2}, true},  {{0, 0}, true},   {{5, 0}, true},     {{5, 5}, true},  // corner, edges, hypotenuse
      {{5.01, 5}, false}, {{-0.01, 5}, false}, {{5, -0.01}, false}, {{11, 0}, false}, {{20, 20}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(clockwise.contains(c.p), c.inside) << c.p.x << "," << c.p.y;
    EXPECT_EQ(anticlockwise.contains(c.p), c.inside) << c.p.x << "," << c.p.y;
  }
  // Flat: only the segment spanning the corners, not the rest of its line.
  const Triangle flat{{0, 0}, {10, 10}, {4, 4}};
  EXPECT_TRUE(flat.contains({7, 7}));
  EXPECT_TRUE(flat.contains({10, 10}));
  EXPECT_FALSE(flat.contains({11, 11}));
  EXPECT_FALSE(flat.contains({-1, -1}));
  // (7, 6) lies within the flat triangle's x and y ranges but off the line y = x, so it is out.
  EXPECT_FALSE(flat.contains({7, 6}));
  // Three equal corners contain only that one point.
  const Triangle point{{3, 3}, {3, 3}, {3, 3}};
  EXPECT_TRUE(point.contains({3, 3}));
  EXPECT_FALSE(point.contains({3, 4}));
}

TEST(Ellipse, ContainsItsInsideAndOutline) {
  struct Case {
    Ellipse e;
    Vec2 p;
    bool inside;
  };
  // wide has its centre at (100, 50), radius 40 along x and 10 along y, as the end and top rows
  // show.
  const Ellipse wide{100, 50, 40, 10};
  // A point is inside when (dx / a)^2 + (dy / b)^2 is at most 1. (130, 58) gives 0.5625 + 0.64 =
  // 1.2025, inside the bounding box yet out; (120, 58) gives 0.89. A zero radius reduces the
  // ellipse to a segment along the other axis.
  const Case cases[] = {
      {wide, {100, 50}, true},       {wide, {140, 50}, true},  {wide, {60, 50}, true},   // centre, ends
      {wide, {100, 40}, true},       {wide, {100, 60}, true},  {wide, {140.01, 50}, false},
      {wide, {100, 39.99}, false},   {wide, {130, 58}, false},  // inside the bounding box only
      {wide, {120, 58}, true},                                   // 0.25 + 0.64
      {{100, 50, -40, -10}, {120, 58}, true},                    // radii count by their size
      {{0, 0, 0, 5}, {0, 5}, true},  {{0, 0, 0, 5}, {0, 5.01}, false}, {{0, 0, 0, 5}, {0.01, 0}, false},
      {{0, 0, 5, 0}, {-5, 0}, true}, {{0, 0, 5, 0}, {0, 0.01}, false}, {{0, 0, 0, 0}, {0, 0}, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.e.contains(c.p), c.inside)
        << "(" << c.e.x << "," << c.e.y << "," << c.e.a << "," << c.e.b << ") " << c.p.x << "," << c.p.y;
}

// ---- NaN: a value with no place meets nothing ----

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The shape once with a NaN in each of its values in turn.
std::vector<RectF> EachWithNaN(const RectF& r) {
  // Four rectangles, with NaN in x, y, w and h in turn and the other values copied from r.
  return {{kNaN, r.y, r.w, r.h}, {r.x, kNaN, r.w, r.h}, {r.x, r.y, kNaN, r.h}, {r.x, r.y, r.w, kNaN}};
}
std::vector<Circle> EachWithNaN(const Circle& c) { return {{kNaN, c.y, c.r}, {c.x, kNaN, c.r}, {c.x, c.y, kNaN}}; }
std::vector<Vec2> EachWithNaN(const Vec2& p) { return {{kNaN, p.y}, {p.x, kNaN}}; }
// Each end takes the two Vec2 variants in turn while the other end is kept, giving four lines.
std::vector<Line> EachWithNaN(const Line& l) {
  std::vector<Line> lines;
  for (const Vec2& p : EachWithNaN(l.begin)) lines.emplace_back(p, l.end);
  for (const Vec2& p : EachWithNaN(l.end)) lines.emplace_back(l.begin, p);
  return lines;
}

// Prints the four end coordinates for a failure message.
std::string Ends(const Line& l) {
  return testing::PrintToString(std::vector{l.begin.x, l.begin.y, l.end.x, l.end.y});
}

TEST(Intersects, ANaNInEitherShapeMeetsNothing) {
  // Pairs that meet plainly, with one end of each segment inside the other shape: the cases
  // where a NaN elsewhere used to slip through to "meets".
  const RectF rect(0, 0, 10, 10);
  // The circle at (5, 5) with radius 3 lies within rect; intoCircle starts at (4, 5) inside the
  // circle, intoRect starts at (5, 5) inside rect, and tee's end (5, 0) lies on across.
  const Circle circle(5, 5, 3);
  const Line intoCircle(4, 5, 20, 5);
  const Line intoRect(5, 5, 20, 20);
  const Line across(0, 0, 10, 0);
  const Line tee(5, 0, 5, 8);
  // Stop if the NaN-free pairs do not meet, since every later expectation of false would then pass
  // for the wrong reason.
  ASSERT_TRUE(intersects(rect, circle) && intersects(intoCircle, circle) && intersects(rect, intoRect) &&
              intersects(across, tee) && intersects(circle, circle) && intersects(rect, rect));
  for (const RectF& r : EachWithNaN(rect)) {
    const std::string at = testing::PrintToString(std::vector{r.x, r.y, r.w, r.h});
    EXPECT_FALSE(intersects(r, circle)) << at;
    EXPECT_FALSE(intersects(r, intoRect)) << at;
    EXPECT_FALSE(intersects(r, rect)) << at;
    // Checked in both orders, since intersects between rectangles must be symmetric here too.
    EXPECT_FALSE(intersects(rect, r)) << at;
  }
  for (const Circle& c : EachWithNaN(circle)) {
    const std::string at = testing::PrintToString(std::vector{c.x, c.y, c.r});
    EXPECT_FALSE(intersects(rect, c)) << at;
    EXPECT_FALSE(intersects(intoCircle, c)) << at;
    EXPECT_FALSE(intersects(c, circle)) << at;
    EXPECT_FALSE(intersects(circle, c)) << at;
  }
  for (const Line& l : EachWithNaN(intoCircle)) EXPECT_FALSE(intersects(l, circle)) << Ends(l);
  for (const Line& l : EachWithNaN(intoRect)) EXPECT_FALSE(intersects(rect, l)) << Ends(l);
  // The NaN segment is tried on each side of the segment overload.
  for (const Line& l : EachWithNaN(tee)) {
    EXPECT_FALSE(intersects(across, l)) << Ends(l);
    EXPECT_FALSE(intersects(l, across)) << Ends(l);
  }
}

TEST(Triangle, ANaNPointOrCornerContainsNothing) {
  // (2, 2) lies inside both, and flat spans y = x from (0, 0) to (10, 10).
  const Triangle triangle{{0, 0}, {10, 0}, {0, 10}};
  const Triangle flat{{0, 0}, {10, 10}, {4, 4}};
  const Vec2 inside(2, 2);
  ASSERT_TRUE(triangle.contains(inside) && flat.contains(inside));
  for (const Triangle& t : {triangle, flat}) {
    for (const Vec2& p : EachWithNaN(inside)) EXPECT_FALSE(t.contains(p)) << p.x << "," << p.y;
    // The NaN variants of p0 are put in place of each corner in turn, giving six triangles per
    // shape.
    for (const Vec2& corner : EachWithNaN(t.p0)) {
      for (const Triangle& withNaN : {Triangle{corner, t.p1, t.p2}, Triangle{t.p0, corner, t.p2},
                                      Triangle{t.p0, t.p1, corner}}) {
        // A NaN corner used to take in the whole plane.
        for (const Vec2& p : {inside, Vec2(1e6, -1e6), Vec2(-3, 4)})
          EXPECT_FALSE(withNaN.contains(p)) << corner.x << "," << corner.y << " " << p.x << "," << p.y;
      }
    }
  }
  // An infinite corner gives inf * 0 in the side tests: no answer, so no containment (the point
  // lies left of the triangle, yet read as inside).
  EXPECT_FALSE((Triangle{{std::numeric_limits<double>::infinity(), 0}, {0, 10}, {0, 0}}.contains({-5, 0})));
}

TEST(Containment, ANaNPointOrShapeValueContainsNothing) {
  // The last ellipse pairs a NaN radius with a zero one; a zero b otherwise shrinks the ellipse to
  // a segment, as the earlier cases show, and must not let the NaN through.
  for (const Ellipse& e : {Ellipse{kNaN, 0, 5, 3}, Ellipse{0, 0, kNaN, 3}, Ellipse{0, 0, 0, kNaN}, Ellipse{0, 0, kNaN, 0}})
    EXPECT_FALSE(e.contains({0, 0})) << e.x << "," << e.a << "," << e.b;
  for (const Circle& c : EachWithNaN(Circle(0, 0, 5))) EXPECT_FALSE(c.contains(Vec2(0, 0))) << c.x << "," << c.y;
  for (const RectF& r : EachWithNaN(RectF(-1, -1, 2, 2))) EXPECT_FALSE(r.contains(Vec2(0, 0))) << r.x << "," << r.w;
  // The NaN point is tried against each containment test, with the shape itself free of NaN.
  for (const Vec2& p : EachWithNaN({0, 0})) {
    EXPECT_FALSE((Ellipse{0, 0, 5, 3}.contains(p))) << p.x << "," << p.y;
    EXPECT_FALSE(Circle(0, 0, 5).contains(p)) << p.x << "," << p.y;
    EXPECT_FALSE(RectF(-1, -1, 2, 2).contains(p)) << p.x << "," << p.y;
  }
}

// ---- Vectors and rectangles ----

TEST(Vec2, ArithmeticLengthAndDirection) {
  // These are static_assert checks, so the operators must be constexpr.
  static_assert(Vec2(1, 2) + Vec2(3, 5) == Vec2(4, 7));
  static_assert(Vec2(1, 2) - Vec2(3, 5) == Vec2(-2, -3));
  static_assert(Vec2(1, 2) * 3 == Vec2(3, 6) && 3 * Vec2(1, 2) == Vec2(3, 6));
  static_assert(Vec2(3, 6) / 3 == Vec2(1, 2));
  static_assert(-Vec2(1, -2) == Vec2(-1, 2));
  // 3^2 + 4^2 = 25, and the dot product 1 * 3 + 2 * (-4) = -5.
  static_assert(Vec2(3, 4).lengthSq() == 25 && Vec2(1, 2).dot(Vec2(3, -4)) == -5);
  Vec2 v(1, 1);
  v += Vec2(2, 3);
  EXPECT_EQ(v, Vec2(3, 4));
  v -= Vec2(1, 1);
  EXPECT_EQ(v, Vec2(2, 3));
  EXPECT_DOUBLE_EQ(Vec2(3, 4).length(), 5.0);
  // (3, 4) divided by its length 5 gives (0.6, 0.8).
  EXPECT_EQ(Vec2(3, 4).normalized(), Vec2(0.6, 0.8));
  // Squares that underflow or overflow a double still give the direction.
  EXPECT_DOUBLE_EQ(Vec2(-1e-200, 0).normalized().x, -1.0);
  // 1e-170 squared is 1e-340, below the smallest normal double, yet the length must still come out
  // as sqrt(2) * 1e-170.
  EXPECT_DOUBLE_EQ(Vec2(1e-170, 1e-170).length(), std::sqrt(2.0) * 1e-170);
  // 1e200 squared overflows to infinity, yet y must still come out as sqrt(0.5).
  EXPECT_DOUBLE_EQ(Vec2(1e200, 1e200).normalized().y, std::sqrt(0.5));
  // A zero vector, negative zero included, normalizes to the zero vector rather than NaN.
  EXPECT_EQ(Vec2().normalized(), Vec2());
  EXPECT_EQ(Vec2(0.0, -0.0).normalized(), Vec2());
}

TEST(Rect, CentreKeepsHalvesAndMovedByKeepsTheSize) {
  // center() gives exact halves as a Vec2: 0 + 3 / 2.0 = 1.5, unlike the truncated centre of the
  // call operator's quad.
  static_assert(Rect(0, 0, 3, 5).center() == Vec2(1.5, 2.5));
  static_assert(Rect(-10, 4, 4, 2).center() == Vec2(-8, 5));
  static_assert(RectF(1, 2, 3, 4).center() == Vec2(2.5, 4));
  // movedBy adds the offset to the corner only, leaving width and height as they were.
  static_assert(Rect(1, 2, 3, 4).movedBy({10, -20}) == Rect(11, -18, 3, 4));
  static_assert(RectF(1, 2, 3, 4).movedBy({0.5, -0.5}) == RectF(1.5, 1.5, 3, 4));
  // The sum is formed in doubles: no int32 overflow.
  EXPECT_EQ(Rect(INT_MAX - 1, 0, 4, 2).center(), Vec2(INT_MAX + 1.0, 1));
}

}  // namespace
}  // namespace vxl
