#pragma once
// Geometry primitives. Coordinates are pixels, origin top left, y downwards. Every type is a
// plain value: nothing normalises negative widths, heights or radii.
#include <cmath>
#include <cstdint>
#include <vector>

#include "vxl/Color.hpp"
#include "vxl/Texture.hpp"

namespace vxl {

// ---- Points and vectors ----

/// A point or a size in whole pixels.
struct Point {
  std::int32_t x = 0;  ///< left to right
  std::int32_t y = 0;  ///< top to bottom

  constexpr Point() = default;  ///< (0, 0)
  constexpr Point(std::int32_t x_, std::int32_t y_) : x(x_), y(y_) {}  ///< (x, y)
  constexpr bool operator==(const Point&) const = default;  ///< both coordinates equal
};

/// A position or a vector in double precision.
struct Vec2 {
  double x = 0.0;  ///< left to right
  double y = 0.0;  ///< top to bottom

  constexpr Vec2() = default;  ///< the zero vector
  constexpr Vec2(double x_, double y_) : x(x_), y(y_) {}  ///< (x, y)
  /// The same point; implicit, as every int32 is exact in a double.
  constexpr Vec2(const Point& p) : x(p.x), y(p.y) {}  // NOLINT: exact widening
  constexpr bool operator==(const Vec2&) const = default;  ///< both components equal

  /// The vector's length (without the overflow or underflow of squaring very large or very
  /// small components).
  double length() const { return std::hypot(x, y); }
  /// The squared length: cheaper than length() when only comparing distances.
  constexpr double lengthSq() const { return x * x + y * y; }
  /// The unit vector in the same direction; the zero vector stays zero.
  Vec2 normalized() const {
    const double len = length();
    return len == 0.0 ? Vec2() : Vec2(x / len, y / len);
  }
  /// The dot product.
  constexpr double dot(const Vec2& v) const { return x * v.x + y * v.y; }

  /// Component-wise sum, in place.
  constexpr Vec2& operator+=(const Vec2& v) {
    x += v.x;
    y += v.y;
    return *this;
  }
  /// Component-wise difference, in place.
  constexpr Vec2& operator-=(const Vec2& v) {
    x -= v.x;
    y -= v.y;
    return *this;
  }
};

/// Component-wise sum.
constexpr Vec2 operator+(const Vec2& p, const Vec2& q) { return {p.x + q.x, p.y + q.y}; }
/// Component-wise difference.
constexpr Vec2 operator-(const Vec2& p, const Vec2& q) { return {p.x - q.x, p.y - q.y}; }
/// The vector pointing the other way.
constexpr Vec2 operator-(const Vec2& p) { return {-p.x, -p.y}; }
///@{
/// Scaled by s.
constexpr Vec2 operator*(const Vec2& p, double s) { return {p.x * s, p.y * s}; }
constexpr Vec2 operator*(double s, const Vec2& p) { return {p.x * s, p.y * s}; }
///@}
/// Divided by s (a zero s gives infinities, as double division does).
constexpr Vec2 operator/(const Vec2& p, double s) { return {p.x / s, p.y / s}; }

/// A position as the renderer takes it.
struct Float2 {
  float x = 0.0f;  ///< left to right
  float y = 0.0f;  ///< top to bottom

  constexpr Float2() = default;  ///< (0, 0)
  constexpr Float2(float x_, float y_) : x(x_), y(y_) {}  ///< (x, y)
  constexpr bool operator==(const Float2&) const = default;  ///< both components equal
};

/// A rectangle as the renderer takes it (left, top, right, bottom), or a UV rectangle
/// (left u, top v, right u, bottom v).
struct Float4 {
  ///@{
  /// The edges, or the UV coordinates of the edges.
  float left = 0.0f;
  float top = 0.0f;
  float right = 0.0f;
  float bottom = 0.0f;
  ///@}

  constexpr Float4() = default;  ///< all zero
  /// Left, top, right, bottom.
  constexpr Float4(float l, float t, float r, float b) : left(l), top(t), right(r), bottom(b) {}
  constexpr bool operator==(const Float4&) const = default;  ///< all four equal
};

// ---- Textured shapes ----

struct RectF;

/// Part of a texture: its UV rectangle and the size in pixels it is drawn at.
struct TextureRegion {
  Texture texture;                    ///< the texture it is part of (shared, not copied)
  Float4 uv{0.0f, 0.0f, 1.0f, 1.0f};  ///< the part, in 0..1 of the texture's width and height
  Vec2 size;                          ///< the size it is drawn at, in pixels

  /// Drawn with its size at (x, y), tinted; returns the area drawn.
  RectF draw(double x, double y, Color c = Color(255, 255, 255)) const;
};

/// A convex quadrilateral, corners clockwise on screen (top-left, top-right, bottom-right,
/// bottom-left for an axis-aligned one).
struct Quad {
  ///@{
  /// The corners, clockwise.
  Vec2 p0, p1, p2, p3;
  ///@}

  constexpr Quad() = default;  ///< all corners at (0, 0)
  /// Corners a, b, c, d, clockwise.
  constexpr Quad(const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& d)
      : p0(a), p1(b), p2(c), p3(d) {}
  constexpr bool operator==(const Quad&) const = default;  ///< all corners equal

  /// Filled in one colour; returns the quad for chaining.
  const Quad& draw(Color c) const;
  /// Every corner moved by v.
  constexpr Quad movedBy(const Vec2& v) const {
    return {{p0.x + v.x, p0.y + v.y}, {p1.x + v.x, p1.y + v.y}, {p2.x + v.x, p2.y + v.y},
            {p3.x + v.x, p3.y + v.y}};
  }
};

/// A texture region mapped onto a quad.
struct TexturedQuad {
  Texture texture;  ///< the texture drawn (shared, not copied)
  Float4 uv;        ///< the part of the texture, in 0..1
  Quad quad;        ///< where it goes on screen
  Vec2 center;      ///< the point it turns and scales about

  /// Drawn tinted by `c` (white leaves the texture's colours); returns itself for chaining.
  const TexturedQuad& draw(Color c = Color(255, 255, 255)) const;
};

// ---- Rectangles, circles, segments ----

/// An integer rectangle: top-left corner and size. Contains x in [x, x + w) and y in [y, y + h):
/// the right and bottom edges are outside.
struct Rect {
  std::int32_t x = 0;  ///< left edge
  std::int32_t y = 0;  ///< top edge
  std::int32_t w = 0;  ///< width
  std::int32_t h = 0;  ///< height

  constexpr Rect() = default;  ///< empty, at (0, 0)
  /// Top-left corner (x, y), width w, height h.
  constexpr Rect(std::int32_t x_, std::int32_t y_, std::int32_t w_, std::int32_t h_)
      : x(x_), y(y_), w(w_), h(h_) {}
  constexpr bool operator==(const Rect&) const = default;  ///< same corner and size

  /// The point is inside (computed in 64 bits, so that no edge overflows).
  constexpr bool contains(const Point& p) const {
    return x <= p.x && std::int64_t{p.x} < std::int64_t{x} + w && y <= p.y &&
           std::int64_t{p.y} < std::int64_t{y} + h;
  }
  /// Grown by d on every side (shrunk for negative d; the size may become negative).
  constexpr Rect stretched(const Point& d) const {
    return {static_cast<std::int32_t>(std::int64_t{x} - d.x),
            static_cast<std::int32_t>(std::int64_t{y} - d.y),
            static_cast<std::int32_t>(std::int64_t{w} + 2 * std::int64_t{d.x}),
            static_cast<std::int32_t>(std::int64_t{h} + 2 * std::int64_t{d.y})};
  }
  /// The centre, with halves kept (a 3-pixel-wide rectangle at 0 is centred at 1.5).
  constexpr Vec2 center() const { return {x + w / 2.0, y + h / 2.0}; }
  /// Moved by d; the size is kept.
  constexpr Rect movedBy(const Point& d) const {
    return {static_cast<std::int32_t>(std::int64_t{x} + d.x), static_cast<std::int32_t>(std::int64_t{y} + d.y),
            w, h};
  }
  /// The region mapped onto this rectangle; the centre uses halves truncated toward zero.
  TexturedQuad operator()(const TextureRegion& t) const {
    const double right = std::int64_t{x} + w;
    const double bottom = std::int64_t{y} + h;
    return {t.texture, t.uv,
            Quad({double(x), double(y)}, {right, double(y)}, {right, bottom}, {double(x), bottom}),
            Vec2(std::int64_t{x} + w / 2, std::int64_t{y} + h / 2)};
  }

  ///@{
  /// The mouse cursor over the rectangle this frame, and with it the left button going down
  /// (clicked), held (pressed) or coming up (released).
  bool mouseOver() const;
  bool leftClicked() const;
  bool leftPressed() const;
  bool leftReleased() const;
  ///@}

  /// Filled in one colour, queued for this frame's 2D drawing; each draw returns the rectangle
  /// for chaining.
  const Rect& draw(Color c) const;
  /// The outline: a band from `inner` pixels inside the edge to `outer` pixels outside it.
  const Rect& drawFrame(double inner, double outer, Color c) const;
};

/// A rectangle in double precision, with the same half-open point test as Rect.
struct RectF {
  double x = 0.0;  ///< left edge
  double y = 0.0;  ///< top edge
  double w = 0.0;  ///< width
  double h = 0.0;  ///< height

  constexpr RectF() = default;  ///< empty, at (0, 0)
  /// Top-left corner (x, y), width w, height h.
  constexpr RectF(double x_, double y_, double w_, double h_) : x(x_), y(y_), w(w_), h(h_) {}
  /// The same rectangle; implicit, as every int32 is exact in a double.
  constexpr RectF(const Rect& r) : x(r.x), y(r.y), w(r.w), h(r.h) {}  // NOLINT: exact widening
  constexpr bool operator==(const RectF&) const = default;  ///< same corner and size

  ///@{
  /// The point is inside: left and top edges in, right and bottom edges out.
  constexpr bool contains(const Vec2& p) const {
    return x <= p.x && p.x < x + w && y <= p.y && p.y < y + h;
  }
  constexpr bool contains(const Point& p) const { return contains(Vec2(p)); }
  ///@}
  /// The centre.
  constexpr Vec2 center() const { return {x + w / 2.0, y + h / 2.0}; }
  /// Moved by d; the size is kept.
  constexpr RectF movedBy(const Vec2& d) const { return {x + d.x, y + d.y, w, h}; }

  ///@{
  /// The mouse cursor over the rectangle this frame, and with it the left button going down
  /// (clicked), held (pressed) or coming up (released).
  bool mouseOver() const;
  bool leftClicked() const;
  bool leftPressed() const;
  bool leftReleased() const;
  ///@}

  /// Filled in one colour; each draw returns the rectangle for chaining.
  const RectF& draw(Color c) const;
  /// One colour per corner: top-left, top-right, bottom-right, bottom-left.
  const RectF& draw(Color topLeft, Color topRight, Color bottomRight, Color bottomLeft) const;
  /// The outline: a band from `inner` pixels inside the edge to `outer` pixels outside it.
  const RectF& drawFrame(double inner, double outer, Color c) const;
};

/// A circle: centre and radius. Points on the perimeter are inside.
struct Circle {
  double x = 0.0;  ///< centre, left to right
  double y = 0.0;  ///< centre, top to bottom
  double r = 0.0;  ///< radius

  constexpr Circle() = default;  ///< radius 0 at (0, 0)
  constexpr Circle(double x_, double y_, double r_) : x(x_), y(y_), r(r_) {}  ///< centre (x, y), radius r
  constexpr Circle(const Vec2& centre, double r_) : x(centre.x), y(centre.y), r(r_) {}  ///< centre, radius r
  constexpr bool operator==(const Circle&) const = default;  ///< same centre and radius

  ///@{
  /// The point is inside or on the perimeter.
  constexpr bool contains(const Vec2& p) const {
    return r * r >= (p.x - x) * (p.x - x) + (p.y - y) * (p.y - y);
  }
  constexpr bool contains(const Point& p) const { return contains(Vec2(p)); }
  ///@}

  ///@{
  /// The mouse cursor over the circle this frame, and with it the left button going down
  /// (clicked), held (pressed) or coming up (released).
  bool mouseOver() const;
  bool leftClicked() const;
  bool leftPressed() const;
  bool leftReleased() const;
  ///@}

  /// A filled disc; each draw returns the circle for chaining.
  const Circle& draw(Color c) const;
  /// A ring from `inner` pixels inside the perimeter to `outer` pixels outside it.
  const Circle& drawFrame(double inner, double outer, Color c) const;
  /// A slice from startAngle over angle (radians, clockwise from 12 o'clock; a negative angle
  /// runs anticlockwise).
  const Circle& drawPie(double startAngle, double angle, Color c) const;
  /// A band of the given thickness centred on the perimeter, over the same angles as drawPie.
  const Circle& drawArc(double startAngle, double angle, double thickness, Color c) const;
};

/// A line segment.
struct Line {
  Vec2 begin;  ///< one end
  Vec2 end;    ///< the other end

  constexpr Line() = default;  ///< both ends at (0, 0)
  constexpr Line(const Vec2& b, const Vec2& e) : begin(b), end(e) {}  ///< from b to e
  /// From (x0, y0) to (x1, y1).
  constexpr Line(double x0, double y0, double x1, double y1) : begin(x0, y0), end(x1, y1) {}
  constexpr bool operator==(const Line&) const = default;  ///< same ends in the same order

  /// The segment as a band of that thickness centred on it, cut off flat at begin and end.
  const Line& draw(double thickness, Color c) const;
  /// The same, its colour running from `beginColor` at begin to `endColor` at end.
  const Line& draw(double thickness, Color beginColor, Color endColor) const;
};

/// A triangle by its three corners, in either winding.
struct Triangle {
  ///@{
  /// The corners.
  Vec2 p0, p1, p2;
  ///@}

  constexpr bool operator==(const Triangle&) const = default;  ///< same corners in the same order

  /// Inside or on an edge; a flat triangle contains the points of its segment. A NaN point or
  /// corner contains nothing.
  bool contains(const Vec2& p) const;

  /// Filled in one colour.
  const Triangle& draw(Color c) const;
  /// One colour per corner (p0, p1, p2), blended across the inside.
  const Triangle& draw(Color c0, Color c1, Color c2) const;
  /// The outline as a band of that thickness centred on the edges.
  const Triangle& drawFrame(double thickness, Color c) const;
};

/// An axis-aligned ellipse: centre (x, y), horizontal radius a, vertical radius b.
struct Ellipse {
  double x = 0.0;  ///< centre, left to right
  double y = 0.0;  ///< centre, top to bottom
  double a = 0.0;  ///< horizontal radius
  double b = 0.0;  ///< vertical radius

  constexpr bool operator==(const Ellipse&) const = default;  ///< same centre and radii

  /// Inside or on the outline. Radii count by their size; a zero radius leaves a segment.
  bool contains(const Vec2& p) const;

  /// Filled in one colour.
  const Ellipse& draw(Color c) const;
  /// The outline as a band of that thickness centred on it (filled to the centre when the band
  /// is wider than the radius).
  const Ellipse& drawFrame(double thickness, Color c) const;
};

/// An open or closed path through points, drawn as one band.
struct LineString {
  std::vector<Vec2> points;  ///< the path's points, in order

  /// The path as a band of that thickness centred on it; `closed` joins the last point to the
  /// first. Fewer than two distinct points draw nothing.
  const LineString& draw(double thickness, Color c, bool closed = false) const;
};

// ---- Intersection (double arithmetic; touching counts as intersecting; a NaN in either shape
// means no intersection; the tests with circles hold also where the squares of the coordinates
// would overflow or underflow a double) ----

///@{
/// Rectangles with a common point, edges included (Rect, RectF).
bool intersects(const Rect& a, const Rect& b);
bool intersects(const RectF& a, const RectF& b);
///@}
/// Circles whose centres are at most the sum of the radii apart.
bool intersects(const Circle& a, const Circle& b);
/// Segments with a common point, also when they overlap along one line or are single points.
bool intersects(const Line& a, const Line& b);
/// A segment with a point on or inside the rectangle (its edges included).
bool intersects(const RectF& rect, const Line& line);
/// A rectangle and a circle with a common point.
bool intersects(const RectF& rect, const Circle& c);
/// A segment and a circle with a common point.
bool intersects(const Line& line, const Circle& c);

}  // namespace vxl
