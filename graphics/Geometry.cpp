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

// Drawing before the engine exists (or after it has gone) has nowhere to go.
template <class Shape, class... Args>
void DrawWithEngine(const Shape& shape, Args... args) {
  if (IVoxilSprite* sprite = VoxilEngine::GetSprite()) shape::Draw(*sprite, shape, args...);
}
template <class Shape>
void DrawFrameWithEngine(const Shape& shape, double inner, double outer, Color c) {
  if (IVoxilSprite* sprite = VoxilEngine::GetSprite())
    shape::DrawFrame(*sprite, shape, inner, outer, c);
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

}  // namespace shape

// ---- Intersection ----

bool intersects(const RectF& rect, const Circle& c) {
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
  const double apx = c.x - line.begin.x;
  const double apy = c.y - line.begin.y;
  const double abx = line.end.x - line.begin.x;
  const double aby = line.end.y - line.begin.y;
  const double t = apx * abx + apy * aby;
  double d2 = apx * apx + apy * apy;  // the begin point is nearest (also a degenerate segment)
  if (t > 0.0) {
    const double length2 = abx * abx + aby * aby;
    if (t >= length2) {
      const double ex = c.x - line.end.x;
      const double ey = c.y - line.end.y;
      d2 = ex * ex + ey * ey;
    } else {
      d2 -= t * t / length2;
    }
  }
  return c.r * c.r >= d2;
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

}  // namespace vxl
