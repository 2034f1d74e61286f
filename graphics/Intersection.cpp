// Intersection and point tests of the public shapes: pure maths, no engine.
#include <algorithm>
#include <cmath>

#include "vxl/Geometry.hpp"

namespace vxl {

// ---- Intersection ----

namespace {

// Twice the signed area of (a, b, c): which side of a-b the point c lies on, 0 on its line.
double Cross(const Vec2& a, const Vec2& b, const Vec2& c) {
  return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// For p on the line through a and b: whether it lies between them, ends included.
bool WithinSpan(const Vec2& a, const Vec2& b, const Vec2& p) {
  return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
         p.y <= std::max(a.y, b.y);
}

// A NaN has no place, so a shape with one meets nothing. Each test checks up front: left to the
// comparisons, a NaN falls through the "outside" branches into an answer of true.
template <class... Values>
bool AnyNaN(Values... values) {
  return (std::isnan(values) || ...);
}
bool AnyNaN(const Line& l) { return AnyNaN(l.begin.x, l.begin.y, l.end.x, l.end.y); }
bool AnyNaN(const RectF& r) { return AnyNaN(r.x, r.y, r.w, r.h); }
bool AnyNaN(const Circle& c) { return AnyNaN(c.x, c.y, c.r); }

// Squares of coordinates beyond about 1e150 overflow a double, and below 1e-150 they underflow.
// Scaling every value by the same power of two changes no ratio; only values too small to count
// next to the largest can be lost.
constexpr double kLargestSquarable = 1e150;
constexpr double kSmallestSquarable = 1e-150;

// The power of two that brings the largest of the values near 1 when their squares would
// overflow or underflow; 0 when they are fine as they are (or infinite, which no scale helps).
template <class... Values>
int SquaringExponent(Values... values) {
  const double size = std::max({std::fabs(values)...});
  if (!std::isfinite(size) || size == 0.0 || (size >= kSmallestSquarable && size <= kLargestSquarable)) return 0;
  return std::ilogb(size);
}
double Scaled(double v, int exponent) { return std::scalbn(v, -exponent); }
Line Scaled(const Line& l, int e) {
  return {Scaled(l.begin.x, e), Scaled(l.begin.y, e), Scaled(l.end.x, e), Scaled(l.end.y, e)};
}
RectF Scaled(const RectF& r, int e) { return {Scaled(r.x, e), Scaled(r.y, e), Scaled(r.w, e), Scaled(r.h, e)}; }
Circle Scaled(const Circle& c, int e) { return {Scaled(c.x, e), Scaled(c.y, e), Scaled(c.r, e)}; }

}  // namespace

bool intersects(const Rect& a, const Rect& b) {
  // In 64 bits: the right and bottom edges of a rectangle near the int32 limits do not wrap.
  return std::int64_t{a.x} <= std::int64_t{b.x} + b.w && std::int64_t{b.x} <= std::int64_t{a.x} + a.w &&
         std::int64_t{a.y} <= std::int64_t{b.y} + b.h && std::int64_t{b.y} <= std::int64_t{a.y} + a.h;
}

bool intersects(const RectF& a, const RectF& b) {
  return a.x <= b.x + b.w && b.x <= a.x + a.w && a.y <= b.y + b.h && b.y <= a.y + a.h;
}

bool intersects(const Circle& a, const Circle& b) {
  if (const int e = SquaringExponent(a.x, a.y, a.r, b.x, b.y, b.r)) return intersects(Scaled(a, e), Scaled(b, e));
  const double dx = a.x - b.x;
  const double dy = a.y - b.y;
  const double reach = a.r + b.r;
  return reach >= 0.0 && reach * reach >= dx * dx + dy * dy;
}

bool intersects(const Line& a, const Line& b) {
  if (AnyNaN(a) || AnyNaN(b)) return false;
  const double d1 = Cross(b.begin, b.end, a.begin);
  const double d2 = Cross(b.begin, b.end, a.end);
  const double d3 = Cross(a.begin, a.end, b.begin);
  const double d4 = Cross(a.begin, a.end, b.end);
  // Each segment's ends on strictly opposite sides of the other: a proper crossing.
  if (((d1 > 0.0 && d2 < 0.0) || (d1 < 0.0 && d2 > 0.0)) && ((d3 > 0.0 && d4 < 0.0) || (d3 < 0.0 && d4 > 0.0)))
    return true;
  // Otherwise they meet only where an end lies on the other segment (touching, collinear overlap,
  // or a segment that is a single point).
  return (d1 == 0.0 && WithinSpan(b.begin, b.end, a.begin)) || (d2 == 0.0 && WithinSpan(b.begin, b.end, a.end)) ||
         (d3 == 0.0 && WithinSpan(a.begin, a.end, b.begin)) || (d4 == 0.0 && WithinSpan(a.begin, a.end, b.end));
}

bool intersects(const RectF& rect, const Line& line) {
  if (AnyNaN(rect) || AnyNaN(line)) return false;
  const double right = rect.x + rect.w;
  const double bottom = rect.y + rect.h;
  auto onOrInside = [&](const Vec2& p) { return rect.x <= p.x && p.x <= right && rect.y <= p.y && p.y <= bottom; };
  if (onOrInside(line.begin) || onOrInside(line.end)) return true;
  // Both ends outside: the segment meets the rectangle only by crossing an edge.
  const Vec2 tl(rect.x, rect.y), tr(right, rect.y), br(right, bottom), bl(rect.x, bottom);
  return intersects(line, Line(tl, tr)) || intersects(line, Line(tr, br)) || intersects(line, Line(br, bl)) ||
         intersects(line, Line(bl, tl));
}

bool intersects(const RectF& rect, const Circle& c) {
  if (AnyNaN(rect) || AnyNaN(c)) return false;
  if (const int e = SquaringExponent(rect.x, rect.y, rect.w, rect.h, c.x, c.y, c.r))
    return intersects(Scaled(rect, e), Scaled(c, e));
  const double hw = rect.w * 0.5;
  const double hh = rect.h * 0.5;
  const double dx = std::fabs(c.x - rect.x - hw);
  const double dy = std::fabs(c.y - rect.y - hh);
  if (dx > c.r + hw || dy > c.r + hh) return false;
  if (dx <= hw || dy <= hh) return true;
  // Off both sides: only the nearest corner can touch.
  return c.r * c.r >= (dx - hw) * (dx - hw) + (dy - hh) * (dy - hh);
}

bool intersects(const Line& line, const Circle& c) {
  if (AnyNaN(line) || AnyNaN(c)) return false;
  if (const int e = SquaringExponent(line.begin.x, line.begin.y, line.end.x, line.end.y, c.x, c.y, c.r))
    return intersects(Scaled(line, e), Scaled(c, e));
  // The segment's point nearest the centre: the begin point (also for a single-point segment),
  // the end point, or the centre's projection between them. Measuring to that point, rather than
  // subtracting the projection's square from |ap|^2, keeps a short distance from vanishing in the
  // rounding of two long ones.
  const double abx = line.end.x - line.begin.x;
  const double aby = line.end.y - line.begin.y;
  const double t = (c.x - line.begin.x) * abx + (c.y - line.begin.y) * aby;
  Vec2 nearest = line.begin;
  if (t > 0.0) {
    const double length2 = abx * abx + aby * aby;
    if (t >= length2) {
      nearest = line.end;
    } else {
      const double along = t / length2;
      nearest = {line.begin.x + along * abx, line.begin.y + along * aby};
    }
  }
  const double dx = c.x - nearest.x;
  const double dy = c.y - nearest.y;
  return c.r * c.r >= dx * dx + dy * dy;
}

// ---- Point tests ----

bool Triangle::contains(const Vec2& p) const {
  const double d0 = Cross(p0, p1, p);
  const double d1 = Cross(p1, p2, p);
  const double d2 = Cross(p2, p0, p);
  // p enters all three and each corner two; a NaN among them (also inf * 0 from an infinite
  // corner) leaves no side to be on, and would otherwise read as "on no outer side".
  if (AnyNaN(d0, d1, d2)) return false;
  if (Cross(p0, p1, p2) == 0.0) {
    // Collinear corners: the triangle is the segment spanning them.
    return d0 == 0.0 && d1 == 0.0 && d2 == 0.0 &&
           std::min({p0.x, p1.x, p2.x}) <= p.x && p.x <= std::max({p0.x, p1.x, p2.x}) &&
           std::min({p0.y, p1.y, p2.y}) <= p.y && p.y <= std::max({p0.y, p1.y, p2.y});
  }
  // Inside (or on an edge) when p is on no edge's outer side, in either winding.
  const bool anyNegative = d0 < 0.0 || d1 < 0.0 || d2 < 0.0;
  const bool anyPositive = d0 > 0.0 || d1 > 0.0 || d2 > 0.0;
  return !(anyNegative && anyPositive);
}

bool Ellipse::contains(const Vec2& p) const {
  const double ra = std::fabs(a);
  const double rb = std::fabs(b);
  const double dx = p.x - x;
  const double dy = p.y - y;
  if (ra == 0.0) return dx == 0.0 && dy * dy <= rb * rb;
  if (rb == 0.0) return dy == 0.0 && dx * dx <= ra * ra;
  return (dx / ra) * (dx / ra) + (dy / rb) * (dy / rb) <= 1.0;
}

}  // namespace vxl
