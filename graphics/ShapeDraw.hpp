/*
 * Declares the free drawing functions of vxl::shape. Each takes the sprite component to draw on
 * first, then a geometry value that picks the overload. Draw fills a shape, DrawFrame outlines it,
 * and DrawPie and DrawArc cover part of a circle from a start angle over an angle.
 */
#pragma once
// How each shape hands itself to a 2D renderer. The shapes' draw() calls pass the engine's
// renderer; tests pass one that records.
#include "graphics/Sprite.hpp"
#include "vxl/Geometry.hpp"

namespace vxl::shape {

void Draw(IVoxilSprite& sprite, const Rect& r, Color c);
void DrawFrame(IVoxilSprite& sprite, const Rect& r, double inner, double outer, Color c);
void Draw(IVoxilSprite& sprite, const RectF& r, Color c);
// Four corner colours in the order top-left, top-right, bottom-right, bottom-left, the order the
// sprite's drawRect takes.
void Draw(IVoxilSprite& sprite, const RectF& r, Color tl, Color tr, Color br, Color bl);
void DrawFrame(IVoxilSprite& sprite, const RectF& r, double inner, double outer, Color c);
void Draw(IVoxilSprite& sprite, const Circle& circle, Color c);
void DrawFrame(IVoxilSprite& sprite, const Circle& circle, double inner, double outer, Color c);
void Draw(IVoxilSprite& sprite, const Quad& q, Color c);
void DrawPie(IVoxilSprite& sprite, const Circle& circle, double startAngle, double angle, Color c);
void DrawArc(IVoxilSprite& sprite, const Circle& circle, double startAngle, double angle, double thickness,
             Color c);
// begin and end are the colours at the line's two ends.
void Draw(IVoxilSprite& sprite, const Line& line, double thickness, Color begin, Color end);
void Draw(IVoxilSprite& sprite, const Triangle& t, Color c0, Color c1, Color c2);
void DrawFrame(IVoxilSprite& sprite, const Triangle& t, double thickness, Color c);
void Draw(IVoxilSprite& sprite, const Ellipse& e, Color c);
void DrawFrame(IVoxilSprite& sprite, const Ellipse& e, double thickness, Color c);
void Draw(IVoxilSprite& sprite, const LineString& path, double thickness, Color c, bool closed);

}  // namespace vxl::shape
