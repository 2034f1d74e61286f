// The public 2D states and meshes: each call goes to the 2D renderer, which records it in call
// order with the drawing around it.
#include "vxl/Graphics2D.hpp"

#include "core/VoxilEngine.hpp"
#include "graphics/Sprite.hpp"

namespace vxl::Graphics2D {
namespace {

// Looked up on every call. When it is null, setters do nothing and getters return
// default-constructed states, with stencil value 0.
IVoxilSprite* Renderer() { return VoxilEngine::GetSprite(); }

}  // namespace

void SetBlendState(const BlendState& state) {
  if (IVoxilSprite* sprite = Renderer()) sprite->setBlendState(state);
}

BlendState GetBlendState() {
  const IVoxilSprite* sprite = Renderer();
  return sprite ? sprite->getBlendState() : BlendState{};
}

// The public sampler setter and getter work on slot 0 only.
void SetSamplerState(const SamplerState& state) {
  if (IVoxilSprite* sprite = Renderer()) sprite->setSamplerState(0, state);
}

SamplerState GetSamplerState() {
  const IVoxilSprite* sprite = Renderer();
  return sprite ? sprite->getSamplerState(0) : SamplerState{};
}

void SetStencilState(const StencilState& state) {
  if (IVoxilSprite* sprite = Renderer()) sprite->setStencilState(state);
}

StencilState GetStencilState() {
  const IVoxilSprite* sprite = Renderer();
  return sprite ? sprite->getStencilState() : StencilState{};
}

void SetStencilValue(std::uint8_t value) {
  if (IVoxilSprite* sprite = Renderer()) sprite->setStencilValue(value);
}

std::uint8_t GetStencilValue() {
  const IVoxilSprite* sprite = Renderer();
  return sprite ? sprite->getStencilValue() : 0;
}

void SetTransform(const Vec2& scale, const Vec2& translation) {
  if (IVoxilSprite* sprite = Renderer()) sprite->setTransform(scale, translation);
}

// Copies the sprite transform's scale (sx, sy) and translation (tx, ty) into the public pair.
Transform2D GetTransform() {
  const IVoxilSprite* sprite = Renderer();
  if (!sprite) return {};
  const SpriteTransform t = sprite->getTransform();
  return {{t.sx, t.sy}, {t.tx, t.ty}};
}

void DrawMesh(std::span<const Vertex2D> vertices, std::span<const std::uint16_t> indices) {
  // Untextured: a null texture pointer, with both trailing optionals left empty.
  if (IVoxilSprite* sprite = Renderer()) sprite->drawMesh(nullptr, vertices, indices, std::nullopt, std::nullopt);
}

// Indices are 16-bit, so one mesh can address at most 65536 vertices.
void DrawMesh(const Texture& texture, std::span<const Vertex2D> vertices, std::span<const std::uint16_t> indices) {
  if (IVoxilSprite* sprite = Renderer()) sprite->drawMesh(&texture, vertices, indices, std::nullopt, std::nullopt);
}

}  // namespace vxl::Graphics2D
