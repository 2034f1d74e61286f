#pragma once
// How each shape hands itself to a 2D renderer. The shapes' draw() calls pass the engine's
// renderer; tests pass one that records.
#include "graphics/Sprite.hpp"
#include "vxl/Geometry.hpp"

namespace vxl::shape {

void Draw(IVoxilSprite& sprite, const Rect& r, Color c);
void DrawFrame(IVoxilSprite& sprite, const Rect& r, double inner, double outer, Color c);
void Draw(IVoxilSprite& sprite, const RectF& r, Color c);
void Draw(IVoxilSprite& sprite, const RectF& r, Color tl, Color tr, Color br, Color bl);
void DrawFrame(IVoxilSprite& sprite, const RectF& r, double inner, double outer, Color c);
void Draw(IVoxilSprite& sprite, const Circle& circle, Color c);
void DrawFrame(IVoxilSprite& sprite, const Circle& circle, double inner, double outer, Color c);
void Draw(IVoxilSprite& sprite, const Quad& q, Color c);

}  // namespace vxl::shape
