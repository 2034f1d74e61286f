/*
 * Turns circles, ellipses, rings, pies, arcs, thick segments and line strings into triangles. The
 * segment-count helpers pick how many vertices a curve gets, and the header's counts tell the
 * caller how much room to reserve. Each writer fills caller-supplied vertex and 16-bit index
 * arrays, with indices offset by `base`, so `base` plus the vertices written must stay below
 * 65536. A line string takes two steps: LineStringPath cleans the points and splits sharp corners,
 * then WriteLineString widens that path into a band with mitred joins.
 */
#include "graphics/Tessellation.hpp"

#include <algorithm>
#include <cmath>

namespace vxl::tess {
namespace {

constexpr float kTwoPi = 2.0f * kPi;
constexpr double kMinSquaredDistance = 0.01;  // points closer than 0.1 pixels are one point
constexpr double kSharpDot = 0.55;            // segments meeting at less than about 57 degrees
// Distance, in pixels, from a sharp corner to the extra point placed next to it.
constexpr double kCornerOffset = 0.01;

// Truncates toward zero, so 40.5 becomes 40.
std::int32_t Truncated(float v) { return static_cast<std::int32_t>(v); }

SpriteVertex At(float x, float y, Color c) {
  SpriteVertex v;
  v.position = {x, y};
  v.color = c;
  return v;
}

// A point on the ellipse at angle a, counter-clockwise from 3 o'clock on screen, moved half a
// pixel up and left like every curve.
SpriteVertex OnCurve(Float2 c, float rx, float ry, float a, Color color) {
  // The y term is subtracted because screen y grows downward, which makes growing angles turn
  // counter-clockwise on screen.
  return At(c.x - 0.5f + rx * std::cos(a), c.y - 0.5f - ry * std::sin(a), color);
}

double Dot(const Vec2& a, const Vec2& b) { return a.x * b.x + a.y * b.y; }
double SquaredDistance(const Vec2& a, const Vec2& b) {
  return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
}
// Zero for a zero vector, so that no NaN is made from a degenerate segment.
Vec2 Unit(const Vec2& v) {
  const double length = std::sqrt(v.x * v.x + v.y * v.y);
  return length > 0.0 ? Vec2(v.x / length, v.y / length) : Vec2();
}
Vec2 Direction(const Vec2& from, const Vec2& to) { return Unit({to.x - from.x, to.y - from.y}); }
Vec2 NormalOf(const Vec2& d) { return {-d.y, d.x}; }

// The extra point that turns a sharp corner at p into two joins 0.01 apart, along the bisector
// of the way in and the way out; an exact reversal has no bisector and turns to the side.
Vec2 CornerPoint(const Vec2& previous, const Vec2& p, const Vec2& next) {
  const Vec2 in = Direction(previous, p);
  const Vec2 out = Direction(p, next);
  Vec2 bisector = Unit({in.x + out.x, in.y + out.y});
  if (bisector.x == 0.0 && bisector.y == 0.0) bisector = NormalOf(in);
  return {p.x + kCornerOffset * bisector.x, p.y + kCornerOffset * bisector.y};
}

bool IsSharp(const Vec2& previous, const Vec2& p, const Vec2& next) {
  // Both directions point away from p, so a dot near 1 means the way out nearly doubles back on
  // the way in; a straight run gives -1.
  return Dot(Direction(p, previous), Direction(p, next)) > kSharpDot;
}

}  // namespace

// Small radii get fixed low counts; from radius 8 up, the fan formula takes over, starting near
// 19.
std::int32_t CircleQuality(float r) {
  if (r <= 1.0f) return 4;
  if (r <= 6.0f) return 7;
  if (r <= 8.0f) return 11;
  return FanSegments(r);
}

// Example: r = 100 gives 22.5 + 18 = 40.5, truncated to 40; the cap of 255 is reached at about r =
// 1053.
std::int32_t FanSegments(float r) { return Truncated(std::min(r * 0.225f + 18.0f, 255.0f)); }

std::int32_t PieSegments(float r, float angle) {
  // The angle is measured against a half turn and capped at 1, so any pie of pi or more uses the
  // full circle count.
  const float f = std::min(std::fabs(angle) / kPi, 1.0f);
  // Example: r = 100 and angle pi / 2 give f = 0.5 and 40 * 0.5 = 20 segments.
  const float m = static_cast<float>(CircleQuality(r)) * f;
  return Truncated(std::max(m, 3.0f));
}

// Limits an angle to one full turn in either direction.
float ClampAngle(float angle) { return std::clamp(angle, -kTwoPi, kTwoPi); }

void WriteFan(SpriteVertex* v, std::uint16_t* idx, std::uint16_t base, Float2 c, float rx, float ry,
              std::int32_t n, Color color) {
  // Vertex 0 is the centre; rim vertex j + 1 sits at angle 2 pi j / n.
  v[0] = At(c.x - 0.5f, c.y - 0.5f, color);
  for (std::int32_t j = 0; j < n; ++j) {
    v[j + 1] = OnCurve(c, rx, ry, kTwoPi * static_cast<float>(j) / static_cast<float>(n), color);
    idx[3 * j] = static_cast<std::uint16_t>(base + j + 1);
    idx[3 * j + 1] = base;
    // The modulo makes the last triangle close back onto the first rim vertex; with n = 4 it is
    // (base + 4, base, base + 1).
    idx[3 * j + 2] = static_cast<std::uint16_t>(base + (j + 1) % n + 1);
  }
}

void WriteRing(SpriteVertex* v, std::uint16_t* idx, std::uint16_t base, Float2 c, float rx, float ry,
               float t, std::int32_t n, Color color) {
  static constexpr std::int32_t kQuad[6] = {0, 2, 1, 1, 2, 3};
  for (std::int32_t i = 0; i < n; ++i) {
    // Inner and outer vertices alternate, and the angle runs one step behind i, so the first pair
    // sits at -2 pi / n.
    const float a = kTwoPi * static_cast<float>(i - 1) / static_cast<float>(n);
    v[2 * i] = OnCurve(c, rx, ry, a, color);
    v[2 * i + 1] = OnCurve(c, rx + t, ry + t, a, color);
    for (std::int32_t k = 0; k < 6; ++k)
      idx[6 * i + k] = static_cast<std::uint16_t>(base + (2 * i + kQuad[k]) % (2 * n));
  }
}

void WritePie(SpriteVertex* v, std::uint16_t* idx, std::uint16_t base, Float2 c, float r, float start,
              float angle, std::int32_t n, Color color) {
  // Subtracting from pi / 2 measures `start` clockwise from 12 o'clock; the rim runs from pi / 2 -
  // (start + angle) to pi / 2 - start.
  const float first = kPi / 2.0f - (start + angle);
  // The step is angle / (n - 1), so the n rim points span the angle exactly; n must be at least 2.
  const float step = (kTwoPi / static_cast<float>(n - 1)) * (angle / kTwoPi);
  v[0] = At(c.x - 0.5f, c.y - 0.5f, color);
  for (std::int32_t i = 1; i <= n; ++i) v[i] = OnCurve(c, r, r, first + static_cast<float>(i - 1) * step, color);
  // Each triangle links two neighbouring rim vertices through the centre; the first and last rim
  // vertices are not joined.
  for (std::int32_t i = 1; i < n; ++i) {
    idx[3 * (i - 1)] = static_cast<std::uint16_t>(base + i);
    idx[3 * (i - 1) + 1] = base;
    idx[3 * (i - 1) + 2] = static_cast<std::uint16_t>(base + i + 1);
  }
}

void WriteArc(SpriteVertex* v, std::uint16_t* idx, std::uint16_t base, Float2 c, float r, float start,
              float angle, float t, std::int32_t n, Color color) {
  static constexpr std::int32_t kQuad[6] = {0, 2, 1, 1, 2, 3};
  // The same angle convention as WritePie.
  const float first = kPi / 2.0f - (start + angle);
  const float step = (kTwoPi / static_cast<float>(n - 1)) * (angle / kTwoPi);
  for (std::int32_t i = 0; i < n; ++i) {
    const float a = first + static_cast<float>(i) * step;
    v[2 * i] = OnCurve(c, r, r, a, color);
    v[2 * i + 1] = OnCurve(c, r + t, r + t, a, color);
  }
  // No modulo here: the band stays open, with n - 1 quads between the n vertex pairs.
  for (std::int32_t i = 0; i + 1 < n; ++i)
    for (std::int32_t k = 0; k < 6; ++k) idx[6 * i + k] = static_cast<std::uint16_t>(base + 2 * i + kQuad[k]);
}

bool WriteLine(SpriteVertex* v, std::uint16_t* idx, std::uint16_t base, Float2 from, Float2 to, float t,
               Color cFrom, Color cTo) {
  const float dx = to.x - from.x;
  const float dy = to.y - from.y;
  const float length = std::sqrt(dx * dx + dy * dy);
  // The negated test also rejects a NaN length, and nothing is written then.
  if (!(length > 0.0f) || !std::isfinite(length)) return false;
  // (mx, my) is the unit normal scaled to half the thickness. Example: (0, 0) to (10, 0) with t =
  // 2 gives (0, 1).
  const float mx = -dy / length * t / 2.0f;
  const float my = dx / length * t / 2.0f;
  // These corners move half a pixel left but half a pixel down, unlike the curves; the colour
  // changes along the segment from cFrom to cTo.
  v[0] = At(from.x - mx - 0.5f, from.y - my + 0.5f, cFrom);
  v[1] = At(from.x + mx - 0.5f, from.y + my + 0.5f, cFrom);
  v[2] = At(to.x - mx - 0.5f, to.y - my + 0.5f, cTo);
  v[3] = At(to.x + mx - 0.5f, to.y + my + 0.5f, cTo);
  static constexpr std::uint16_t kOrder[6] = {0, 1, 2, 2, 1, 3};
  for (int k = 0; k < 6; ++k) idx[k] = static_cast<std::uint16_t>(base + kOrder[k]);
  return true;
}

void LineStringPath(const Vec2* points, std::size_t count, bool closed, std::vector<Vec2>& scratch,
                    std::vector<Vec2>& path) {
  path.clear();
  scratch.clear();
  if (!points || count < 2) return;
  for (std::size_t i = 0; i < count; ++i)
    if (!std::isfinite(points[i].x) || !std::isfinite(points[i].y)) return;
  // Close points are compared with the last point kept, so a slow drift still draws.
  scratch.push_back(points[0]);
  for (std::size_t i = 1; i + 1 < count; ++i)
    if (SquaredDistance(points[i], scratch.back()) >= kMinSquaredDistance) scratch.push_back(points[i]);
  // The last point is kept only if it is not within 0.1 pixels of the last point kept.
  if (SquaredDistance(points[count - 1], scratch.back()) >= kMinSquaredDistance) scratch.push_back(points[count - 1]);
  // A closed string that ends on its first point loses that copy, because the closing segment is
  // drawn anyway.
  if (closed && scratch.size() >= 2 && SquaredDistance(scratch.back(), scratch.front()) < kMinSquaredDistance)
    scratch.pop_back();
  if (scratch.size() < 2) return;

  const std::size_t m = scratch.size();
  // Each point adds at most one corner point, so 2m is always enough room.
  path.reserve(2 * m);
  for (std::size_t i = 0; i < m; ++i) {
    path.push_back(scratch[i]);
    // The ends of an open string are not corners; in a closed string, the last point's neighbour
    // is the first.
    const bool interior = i > 0 && (i + 1 < m || closed);
    if (!interior) continue;
    const Vec2& next = i + 1 < m ? scratch[i + 1] : scratch[0];
    if (IsSharp(scratch[i - 1], scratch[i], next)) path.push_back(CornerPoint(scratch[i - 1], scratch[i], next));
  }
  // The first point of a closed string is checked last, so its corner point goes at the end of the
  // path, between the last point and the first.
  if (closed && IsSharp(scratch[m - 1], scratch[0], scratch[1]))
    path.push_back(CornerPoint(scratch[m - 1], scratch[0], scratch[1]));
}

void WriteLineString(SpriteVertex* v, std::uint16_t* idx, std::uint16_t base, const std::vector<Vec2>& path,
                     Float2 offset, float t, Color color, bool closed) {
  const std::size_t m = path.size();
  const double half = t / 2.0;
  for (std::size_t i = 0; i < m; ++i) {
    const bool hasPrevious = i > 0 || closed;
    const bool hasNext = i + 1 < m || closed;
    const Vec2& p = path[i];
    Vec2 normalIn;
    Vec2 normalOut;
    // Neighbours wrap around only when the string is closed.
    if (hasPrevious) normalIn = NormalOf(Direction(path[i > 0 ? i - 1 : m - 1], p));
    if (hasNext) normalOut = NormalOf(Direction(p, path[i + 1 < m ? i + 1 : 0]));
    Vec2 o;
    if (hasPrevious && hasNext) {
      // The miter: along the mean normal, long enough to keep both bands' width.
      const Vec2 mean = Unit({normalIn.x + normalOut.x, normalIn.y + normalOut.y});
      const double along = Dot(mean, normalIn);
      // `along` is the cosine of half the turn; at a right angle it is about 0.707, which
      // stretches the offset to about 1.41 times half the thickness.
      if (along > 1e-6) {
        o = {mean.x * half / along, mean.y * half / along};
      } else {
        // When the band nearly doubles back, the miter would become endless, so the incoming
        // normal is used alone.
        o = {normalIn.x * half, normalIn.y * half};
      }
    } else {
      // At an open end, the single normal gives a square end flush with the point.
      const Vec2& n = hasPrevious ? normalIn : normalOut;
      o = {n.x * half, n.y * half};
    }
    // The offset is added after the miter is worked out; no half-pixel shift is applied here.
    v[2 * i] = At(static_cast<float>(p.x - o.x) + offset.x, static_cast<float>(p.y - o.y) + offset.y, color);
    v[2 * i + 1] = At(static_cast<float>(p.x + o.x) + offset.x, static_cast<float>(p.y + o.y) + offset.y, color);
  }
  static constexpr std::size_t kOrder[6] = {0, 2, 1, 2, 3, 1};
  const std::size_t segments = closed ? m : m - 1;
  for (std::size_t s = 0; s < segments; ++s)
    for (std::size_t k = 0; k < 6; ++k)
      idx[6 * s + k] = static_cast<std::uint16_t>(base + (2 * s + kOrder[k]) % (2 * m));
}

}  // namespace vxl::tess
