#pragma once
// The 2D batch renderer (slot 28).
#include <memory>

#include "vxl/Color.hpp"
#include "vxl/Geometry.hpp"

namespace vxl {

class IVoxilSprite {
 public:
  virtual ~IVoxilSprite() = default;
  virtual bool init() = 0;
  virtual bool render() = 0;  // replays the frame's 2D drawing in call order

  // Shape intake, recorded in call order. Rectangles are (left, top, right, bottom).
  // Corner colours: top-left, top-right, bottom-right, bottom-left.
  virtual void drawRect(const Float4& rect, Color topLeft, Color topRight, Color bottomRight,
                        Color bottomLeft) = 0;
  virtual void drawRect(const Float4& rect, Color c) = 0;
  // A band of the given thickness around the rectangle's outside.
  virtual void drawRectFrame(const Float4& rect, float thickness, Color c) = 0;
  virtual void drawCircle(const Float2& centre, float radius, Color c) = 0;
  // A ring from the inner radius outwards over the thickness.
  virtual void drawCircleFrame(const Float2& centre, float innerRadius, float thickness,
                               Color c) = 0;
  // Corners in the quad's order p0, p1, p2, p3.
  virtual void drawQuad(const Float2& p0, const Float2& p1, const Float2& p2, const Float2& p3,
                        Color c) = 0;
};

// Draws nothing yet: the shapes reach the device once the batch renderer is built.
class CGLSprite final : public IVoxilSprite {
 public:
  bool init() override { return true; }
  bool render() override { return true; }
  void drawRect(const Float4&, Color, Color, Color, Color) override {}
  void drawRect(const Float4&, Color) override {}
  void drawRectFrame(const Float4&, float, Color) override {}
  void drawCircle(const Float2&, float, Color) override {}
  void drawCircleFrame(const Float2&, float, float, Color) override {}
  void drawQuad(const Float2&, const Float2&, const Float2&, const Float2&, Color) override {}
};

std::unique_ptr<IVoxilSprite> CreateSprite();

}  // namespace vxl
