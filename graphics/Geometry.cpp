#include <algorithm>
#include <cmath>

#include "core/VoxilEngine.hpp"
#include "graphics/ShapeDraw.hpp"
#include "vxl/Geometry.hpp"
#include "vxl/Input.hpp"

namespace vxl {
namespace {

// The left mouse button's virtual-key code.
constexpr Key kLeftButton{1};

Float2 ToFloat2(const Vec2& p) { return {static_cast<float>(p.x), static_cast<float>(p.y)}; }

Float4 EdgesOf(const RectF& r) {
  return {static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.x + r.w),
          static_cast<float>(r.y + r.h)};
}

// The band runs from `inner` inside the edge to `outer` outside it; the renderer draws a frame
// outwards from the rectangle it is given.
Float4 FrameEdges(double x, double y, double right, double bottom, double inner) {
  return {static_cast<float>(x + inner), static_cast<float>(y + inner),
          static_cast<float>(right - inner), static_cast<float>(bottom - inner)};
}

// A band of `thickness` centred on a curve of `radius`: from its inner radius outwards. The inner
// radius stops at 0, so a band wider than the shape fills it instead of turning inside out.
struct CentredBand {
  double inner;
  double thickness;
};
CentredBand CentredOn(double radius, double thickness) {
  const double r = std::fabs(radius);
  const double half = std::fabs(thickness) / 2.0;
  const double inner = std::max(r - half, 0.0);
  return {inner, r + half - inner};
}

// Drawing before the engine exists (or after it has gone) has nowhere to go.
template <class Shape, class... Args>
void DrawWithEngine(const Shape& shape, Args... args) {
  if (IVoxilSprite* sprite = VoxilEngine::GetSprite()) shape::Draw(*sprite, shape, args...);
}
template <class Shape, class... Args>
void DrawFrameWithEngine(const Shape& shape, Args... args) {
  if (IVoxilSprite* sprite = VoxilEngine::GetSprite()) shape::DrawFrame(*sprite, shape, args...);
}

}  // namespace

// ---- Handing shapes to the renderer ----

namespace shape {

void Draw(IVoxilSprite& sprite, const Rect& r, Color c) {
  // Sums in integers first, so a large coordinate loses precision only once.
  sprite.drawRect({static_cast<float>(r.x), static_cast<float>(r.y),
                   static_cast<float>(std::int64_t{r.x} + r.w),
                   static_cast<float>(std::int64_t{r.y} + r.h)},
                  c);
}

void DrawFrame(IVoxilSprite& sprite, const Rect& r, double inner, double outer, Color c) {
  sprite.drawRectFrame(FrameEdges(r.x, r.y, double(std::int64_t{r.x} + r.w),
                                  double(std::int64_t{r.y} + r.h), inner),
                       static_cast<float>(inner + outer), c);
}

void Draw(IVoxilSprite& sprite, const RectF& r, Color c) { sprite.drawRect(EdgesOf(r), c); }

void Draw(IVoxilSprite& sprite, const RectF& r, Color tl, Color tr, Color br, Color bl) {
  sprite.drawRect(EdgesOf(r), tl, tr, br, bl);
}

void DrawFrame(IVoxilSprite& sprite, const RectF& r, double inner, double outer, Color c) {
  sprite.drawRectFrame(FrameEdges(r.x, r.y, r.x + r.w, r.y + r.h, inner),
                       static_cast<float>(inner + outer), c);
}

void Draw(IVoxilSprite& sprite, const Circle& circle, Color c) {
  sprite.drawCircle(ToFloat2({circle.x, circle.y}), static_cast<float>(circle.r), c);
}

void DrawFrame(IVoxilSprite& sprite, const Circle& circle, double inner, double outer, Color c) {
  sprite.drawCircleFrame(ToFloat2({circle.x, circle.y}), static_cast<float>(circle.r - inner),
                         static_cast<float>(inner + outer), c);
}

void Draw(IVoxilSprite& sprite, const Quad& q, Color c) {
  sprite.drawQuad(ToFloat2(q.p0), ToFloat2(q.p1), ToFloat2(q.p2), ToFloat2(q.p3), c);
}

void DrawPie(IVoxilSprite& sprite, const Circle& circle, double startAngle, double angle, Color c) {
  sprite.drawCirclePie(ToFloat2({circle.x, circle.y}), static_cast<float>(circle.r),
                       static_cast<float>(startAngle), static_cast<float>(angle), c);
}

void DrawArc(IVoxilSprite& sprite, const Circle& circle, double startAngle, double angle, double thickness,
             Color c) {
  const CentredBand band = CentredOn(circle.r, thickness);
  sprite.drawCircleArc(ToFloat2({circle.x, circle.y}), static_cast<float>(band.inner),
                       static_cast<float>(startAngle), static_cast<float>(angle),
                       static_cast<float>(band.thickness), c);
}

void Draw(IVoxilSprite& sprite, const Line& line, double thickness, Color begin, Color end) {
  sprite.drawLine(ToFloat2(line.begin), ToFloat2(line.end), static_cast<float>(thickness), begin, end);
}

void Draw(IVoxilSprite& sprite, const Triangle& t, Color c0, Color c1, Color c2) {
  // The renderer takes the corners as they come; a NaN corner would reach the rasteriser.
  for (const Vec2& p : {t.p0, t.p1, t.p2})
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
  sprite.drawTriangle(t.p0, t.p1, t.p2, c0, c1, c2);
}

void DrawFrame(IVoxilSprite& sprite, const Triangle& t, double thickness, Color c) {
  const Vec2 corners[] = {t.p0, t.p1, t.p2};
  sprite.drawLineString(corners, 3, std::nullopt, static_cast<float>(thickness), c, true);
}

void Draw(IVoxilSprite& sprite, const Ellipse& e, Color c) {
  sprite.drawEllipse(ToFloat2({e.x, e.y}), static_cast<float>(e.a), static_cast<float>(e.b), c);
}

void DrawFrame(IVoxilSprite& sprite, const Ellipse& e, double thickness, Color c) {
  // One band for both radii: its inner edge is where the smaller radius' band starts.
  const double a = std::fabs(e.a);
  const double b = std::fabs(e.b);
  const CentredBand band = CentredOn(std::min(a, b), thickness);
  const double inset = std::min(a, b) - band.inner;
  sprite.drawEllipseFrame(ToFloat2({e.x, e.y}), static_cast<float>(a - inset), static_cast<float>(b - inset),
                          static_cast<float>(band.thickness), c);
}

void Draw(IVoxilSprite& sprite, const LineString& path, double thickness, Color c, bool closed) {
  sprite.drawLineString(path.points.data(), path.points.size(), std::nullopt, static_cast<float>(thickness), c,
                        closed);
}

}  // namespace shape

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

// ---- Mouse: the button test first, the position only when it holds ----

bool Rect::mouseOver() const { return contains(Mouse::Pos()); }
bool Rect::leftClicked() const { return kLeftButton.clicked() && mouseOver(); }
bool Rect::leftPressed() const { return kLeftButton.pressed() && mouseOver(); }
bool Rect::leftReleased() const { return kLeftButton.released() && mouseOver(); }

bool RectF::mouseOver() const { return contains(Mouse::Pos()); }
bool RectF::leftClicked() const { return kLeftButton.clicked() && mouseOver(); }
bool RectF::leftPressed() const { return kLeftButton.pressed() && mouseOver(); }
bool RectF::leftReleased() const { return kLeftButton.released() && mouseOver(); }

bool Circle::mouseOver() const { return contains(Mouse::Pos()); }
bool Circle::leftClicked() const { return kLeftButton.clicked() && mouseOver(); }
bool Circle::leftPressed() const { return kLeftButton.pressed() && mouseOver(); }
bool Circle::leftReleased() const { return kLeftButton.released() && mouseOver(); }

// ---- Drawing through the engine's renderer ----

const Rect& Rect::draw(Color c) const {
  DrawWithEngine(*this, c);
  return *this;
}
const Rect& Rect::drawFrame(double inner, double outer, Color c) const {
  DrawFrameWithEngine(*this, inner, outer, c);
  return *this;
}
const RectF& RectF::draw(Color c) const {
  DrawWithEngine(*this, c);
  return *this;
}
const RectF& RectF::draw(Color tl, Color tr, Color br, Color bl) const {
  DrawWithEngine(*this, tl, tr, br, bl);
  return *this;
}
const RectF& RectF::drawFrame(double inner, double outer, Color c) const {
  DrawFrameWithEngine(*this, inner, outer, c);
  return *this;
}
const Circle& Circle::draw(Color c) const {
  DrawWithEngine(*this, c);
  return *this;
}
const Circle& Circle::drawFrame(double inner, double outer, Color c) const {
  DrawFrameWithEngine(*this, inner, outer, c);
  return *this;
}
const Quad& Quad::draw(Color c) const {
  DrawWithEngine(*this, c);
  return *this;
}
const Circle& Circle::drawPie(double startAngle, double angle, Color c) const {
  if (IVoxilSprite* sprite = VoxilEngine::GetSprite()) shape::DrawPie(*sprite, *this, startAngle, angle, c);
  return *this;
}
const Circle& Circle::drawArc(double startAngle, double angle, double thickness, Color c) const {
  if (IVoxilSprite* sprite = VoxilEngine::GetSprite())
    shape::DrawArc(*sprite, *this, startAngle, angle, thickness, c);
  return *this;
}
const Line& Line::draw(double thickness, Color c) const { return draw(thickness, c, c); }
const Line& Line::draw(double thickness, Color beginColor, Color endColor) const {
  DrawWithEngine(*this, thickness, beginColor, endColor);
  return *this;
}
const Triangle& Triangle::draw(Color c) const { return draw(c, c, c); }
const Triangle& Triangle::draw(Color c0, Color c1, Color c2) const {
  DrawWithEngine(*this, c0, c1, c2);
  return *this;
}
const Triangle& Triangle::drawFrame(double thickness, Color c) const {
  DrawFrameWithEngine(*this, thickness, c);
  return *this;
}
const Ellipse& Ellipse::draw(Color c) const {
  DrawWithEngine(*this, c);
  return *this;
}
const Ellipse& Ellipse::drawFrame(double thickness, Color c) const {
  DrawFrameWithEngine(*this, thickness, c);
  return *this;
}
const LineString& LineString::draw(double thickness, Color c, bool closed) const {
  DrawWithEngine(*this, thickness, c, closed);
  return *this;
}

}  // namespace vxl
