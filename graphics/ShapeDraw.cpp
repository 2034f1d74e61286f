// Shapes handed to the 2D renderer: the shape namespace used by the engine's own drawing, and
// the public shapes' draw calls that go through the engine's sprite component.
#include "graphics/ShapeDraw.hpp"

#include <algorithm>
#include <cmath>

#include "core/VoxilEngine.hpp"
#include "vxl/Geometry.hpp"

namespace vxl {
namespace {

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
