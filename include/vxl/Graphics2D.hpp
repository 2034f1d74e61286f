#pragma once
// The states of 2D drawing and drawing from caller-built triangles. Every state holds until it
// is changed, across frames; the GUI draws with its own and leaves the game's as they were.
#include <cstdint>
#include <span>

#include "vxl/Color.hpp"
#include "vxl/Geometry.hpp"
#include "vxl/RenderState.hpp"
#include "vxl/Texture.hpp"

namespace vxl {

/// One vertex of 2D drawing (20 bytes, as the renderer stores it).
struct Vertex2D {
  Float2 position;  ///< pixels, origin top-left, y down
  Float2 texcoord;  ///< texture coordinates; ignored by untextured drawing
  Color color;      ///< multiplies the texture's colour, or is the colour
};

/// The transform applied to 2D drawing: each position is scaled, then moved.
struct Transform2D {
  Vec2 scale{1.0, 1.0};    ///< factors for x and y
  Vec2 translation;        ///< pixels added after scaling
  bool operator==(const Transform2D&) const = default;  ///< same scale and translation
};

namespace Graphics2D {

/// How the following drawing blends with the frame (presets: `BlendState::Additive()`, ...).
void SetBlendState(const BlendState& state);
/// The blend state in force.
BlendState GetBlendState();

/// How the following textured drawing samples (`SamplerState::Nearest()` for pixel art).
void SetSamplerState(const SamplerState& state);
/// The sampler state in force.
SamplerState GetSamplerState();

/// The stencil test and writes of the following drawing.
void SetStencilState(const StencilState& state);
/// The stencil state in force.
StencilState GetStencilState();
/// The reference value the stencil test compares with and `StencilOp::Replace` writes.
void SetStencilValue(std::uint8_t value);
/// The stencil reference value in force.
std::uint8_t GetStencilValue();

/// Scales then moves the following drawing (in pixels).
void SetTransform(const Vec2& scale, const Vec2& translation);
/// The transform in force.
Transform2D GetTransform();

/// Untextured triangles: every three indices name one; each index counts from the first vertex.
/// A mesh larger than one batch (16384 vertices, 131072 indices) is drawn in pieces; one with
/// an index past its vertices, or an index count that is not a multiple of 3, is not drawn and is
/// logged.
void DrawMesh(std::span<const Vertex2D> vertices, std::span<const std::uint16_t> indices);
/// The same, textured: colours multiply the texture's.
void DrawMesh(const Texture& texture, std::span<const Vertex2D> vertices, std::span<const std::uint16_t> indices);

}  // namespace Graphics2D
}  // namespace vxl
