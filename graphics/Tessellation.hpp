#pragma once
// How curves and lines become triangles: segment counts and the vertices and indices of each
// shape, written into room the batch renderer has made.
#include <cstdint>
#include <vector>

#include "graphics/Sprite.hpp"

namespace vxl::tess {

inline constexpr float kPi = 3.14159265358979f;

// Segments of a curve of radius r: 4, 7, 11, then r * 0.225 + 18 up to 255.
std::int32_t CircleQuality(float r);
// Segments of a filled circle or ellipse: r * 0.225 + 18 up to 255.
std::int32_t FanSegments(float r);
// Segments of a pie: the circle's, in proportion to the angle, at least 3.
std::int32_t PieSegments(float r, float angle);
float ClampAngle(float angle);  // to -2 pi .. 2 pi

// A fan around the centre, radii rx, ry, n segments: n + 1 vertices, 3n indices.
void WriteFan(SpriteVertex* v, std::uint16_t* idx, std::uint16_t base, Float2 c, float rx, float ry,
              std::int32_t n, Color color);
// A ring from (rx, ry) to (rx + t, ry + t): 2n vertices, 6n indices.
void WriteRing(SpriteVertex* v, std::uint16_t* idx, std::uint16_t base, Float2 c, float rx, float ry,
               float t, std::int32_t n, Color color);
// A pie of n - 1 triangles: n + 1 vertices, 3(n - 1) indices.
void WritePie(SpriteVertex* v, std::uint16_t* idx, std::uint16_t base, Float2 c, float r, float start,
              float angle, std::int32_t n, Color color);
// An open band along an arc: 2n vertices, 6(n - 1) indices.
void WriteArc(SpriteVertex* v, std::uint16_t* idx, std::uint16_t base, Float2 c, float r, float start,
              float angle, float t, std::int32_t n, Color color);
// A thick segment: 4 vertices, 6 indices. False for a zero-length segment.
bool WriteLine(SpriteVertex* v, std::uint16_t* idx, std::uint16_t base, Float2 from, Float2 to, float t,
               Color cFrom, Color cTo);

// The points a line string is drawn through: close points dropped, sharp corners doubled.
// Empty when fewer than 2 points are left. `scratch` is reused memory.
void LineStringPath(const Vec2* points, std::size_t count, bool closed, std::vector<Vec2>& scratch,
                    std::vector<Vec2>& path);
// 2m vertices and 6(m - 1) indices (6m when closed) for the m points of a path.
void WriteLineString(SpriteVertex* v, std::uint16_t* idx, std::uint16_t base, const std::vector<Vec2>& path,
                     Float2 offset, float t, Color color, bool closed);

}  // namespace vxl::tess
