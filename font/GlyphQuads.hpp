#pragma once
// How a laid-out glyph becomes a quad in the sprite batch: every text drawn (at once, kept, or
// glyph by glyph through a caller's function) takes this one way.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "font/GlyphCache.hpp"
#include "font/KeptLayout.hpp"
#include "graphics/SpriteRecorder.hpp"

namespace vxl {

// The glyph's quad at (x, y) from the text's position; `du`, `dv`: one atlas pixel in texture
// coordinates.
[[gnu::always_inline]] inline GlyphQuad PlaceGlyph(const GlyphInfo& g, std::int32_t x, std::int32_t y, float du,
                                                   float dv) {
  return {x, y, static_cast<float>(g.width), static_cast<float>(g.height),
          g.x * du, g.y * dv, (g.x + g.width) * du, (g.y + g.height) * dv};
}

// Writes the quad's four corners at the text's position.
[[gnu::always_inline]] inline void WriteGlyphQuad(SpriteVertex* v, const GlyphQuad& q, const Vec2& origin,
                                                  const Color& color) {
  const float left = static_cast<float>(origin.x + q.x), top = static_cast<float>(origin.y + q.y);
  const float right = left + q.width, bottom = top + q.height;
  v[0] = {{left, top}, {q.u0, q.v0}, color};
  v[1] = {{right, top}, {q.u1, q.v0}, color};
  v[2] = {{left, bottom}, {q.u0, q.v1}, color};
  v[3] = {{right, bottom}, {q.u1, q.v1}, color};
}

// Records the quads at the position, in as many pieces as the batch needs.
[[gnu::always_inline]] inline void RecordQuads(SpriteRecorder& sprite, const Texture& atlas, const GlyphQuad* quads,
                                               std::size_t count, const Vec2& origin, const Color& color) {
  constexpr std::size_t kPiece = SpriteRecorder::kMaxBatchVertices / 4;
  while (count > 0) {
    const auto n = static_cast<std::uint32_t>(std::min(count, kPiece));
    SpriteVertex* v = sprite.reserveQuads(n);
    for (std::uint32_t i = 0; i < n; ++i, v += 4) WriteGlyphQuad(v, quads[i], origin, color);
    sprite.commitQuads(atlas, n);
    quads += n;
    count -= n;
  }
}

// What a draw returns: the box the text takes, at its position.
inline RectF Area(const Vec2& position, const Rect& box) {
  return {position.x, position.y, static_cast<double>(box.w), static_cast<double>(box.h)};
}

}  // namespace vxl
