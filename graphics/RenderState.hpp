#pragma once
// The render states the 2D renderer switches between, and its own small vocabulary: what a draw
// samples, which pipeline that picks and what a recorded command does. The blend, sampler and
// stencil records are the public ones; the depth half belongs to the device.
#include <cstdint>

#include "platform/Gpu.hpp"
#include "vxl/RenderState.hpp"

namespace vxl {

using platform::DepthState;

// The rasterizer states the graphics component keeps, by their stored numbers.
enum class RasterizerPreset : std::int32_t { Solid = 1, SolidCullBack = 2, Wireframe = 3, WireframeCullBack = 4 };

// What a draw samples, which picks its pipeline with the stencil mode.
enum class DrawKind : std::uint32_t { None = 0, Shape = 1, Sprite = 2, Font = 3 };

// The 2D pipelines, by the number a Pipeline command records. None binds nothing.
enum class Pipeline : std::uint32_t {
  None = 0,
  Shape = 1,
  Sprite = 2,
  ShapeStencil = 3,
  SpriteStencil = 4,
  Font = 5,
};
inline constexpr std::uint32_t kPipelineCount = 6;

// The pipeline a draw of that kind takes, outside and inside the stencil mode.
constexpr Pipeline PipelineFor(DrawKind kind, bool stencilMode) {
  switch (kind) {
    case DrawKind::None: return Pipeline::None;
    case DrawKind::Shape: return stencilMode ? Pipeline::ShapeStencil : Pipeline::Shape;
    case DrawKind::Sprite: return stencilMode ? Pipeline::SpriteStencil : Pipeline::Sprite;
    case DrawKind::Font: return stencilMode ? Pipeline::SpriteStencil : Pipeline::Font;
  }
  return Pipeline::None;
}

}  // namespace vxl
