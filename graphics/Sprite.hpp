#pragma once
// The 2D batch renderer (slot 28). Drawing calls are recorded (SpriteRecorder.hpp) without
// touching the device; render() hands the frame to the batch renderer (BatchRenderer.hpp), which
// replays it into the device in call order. The frame goes one way: record, render, device.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "core/VoxilEngine.hpp"
#include "graphics/BatchRenderer.hpp"
#include "graphics/RenderState.hpp"
#include "graphics/SpriteRecorder.hpp"
#include "platform/Gpu.hpp"
#include "vxl/Color.hpp"
#include "vxl/Geometry.hpp"
#include "vxl/Graphics2D.hpp"
#include "vxl/Texture.hpp"

namespace vxl {

class IVoxilSprite {
 public:
  virtual ~IVoxilSprite() = default;
  virtual bool init(platform::Gpu& gpu) = 0;
  virtual bool hasQueuedDraws() const = 0;
  // Replays and clears the frame's recording, for a target of that size in pixels. False when
  // the GPU refused a buffer.
  virtual bool render(Point targetSize) = 0;

  // ---- State, recorded in call order ----
  virtual void setTransform(const Vec2& scale, const Vec2& translation) = 0;
  virtual SpriteTransform getTransform() const = 0;
  virtual void setBlendState(const BlendState& state) = 0;
  virtual BlendState getBlendState() const = 0;
  virtual void setSamplerState(std::uint32_t slot, const SamplerState& state) = 0;
  virtual SamplerState getSamplerState(std::uint32_t slot) const = 0;
  virtual void setStencilState(const StencilState& state) = 0;
  virtual StencilState getStencilState() const = 0;
  virtual void setStencilValue(std::uint8_t value) = 0;
  virtual std::uint8_t getStencilValue() const = 0;
  // Saves the transform, blend, sampler and stencil states and the stencil value; popState puts
  // them back (recording the changes).
  virtual void pushState() = 0;
  virtual void popState() = 0;

  // ---- Shapes. Rectangles are (left, top, right, bottom); angles in radians, clockwise from
  // 12 o'clock. Corner colours of drawRect: top-left, top-right, bottom-right, bottom-left ----
  virtual void drawTriangle(const Vec2& p0, const Vec2& p1, const Vec2& p2, Color c0, Color c1,
                            Color c2) = 0;
  virtual void drawRect(const Float4& rect, Color topLeft, Color topRight, Color bottomRight,
                        Color bottomLeft) = 0;
  virtual void drawRect(const Float4& rect, Color c) = 0;
  // A band of the given thickness around the rectangle's outside.
  virtual void drawRectFrame(const Float4& rect, float thickness, Color c) = 0;
  virtual void drawCircle(const Float2& centre, float radius, Color c) = 0;
  // A ring from the inner radius outwards over the thickness.
  virtual void drawCircleFrame(const Float2& centre, float innerRadius, float thickness, Color c) = 0;
  virtual void drawCirclePie(const Float2& centre, float radius, float startAngle, float angle,
                             Color c) = 0;
  virtual void drawCircleArc(const Float2& centre, float radius, float startAngle, float angle,
                             float thickness, Color c) = 0;
  virtual void drawEllipse(const Float2& centre, float radiusX, float radiusY, Color c) = 0;
  virtual void drawEllipseFrame(const Float2& centre, float radiusX, float radiusY, float thickness,
                                Color c) = 0;
  virtual void drawLine(const Float2& from, const Float2& to, float thickness, Color cFrom, Color cTo) = 0;
  // Corners in the quad's order p0, p1, p2, p3.
  virtual void drawQuad(const Float2& p0, const Float2& p1, const Float2& p2, const Float2& p3,
                        Color c0, Color c1, Color c2, Color c3) = 0;
  virtual void drawQuad(const Float2& p0, const Float2& p1, const Float2& p2, const Float2& p3,
                        Color c) = 0;
  virtual void drawLineString(const Vec2* points, std::size_t count, std::optional<Float2> offset,
                              float thickness, Color c, bool closed) = 0;
  virtual void drawTexturedRect(const Texture& texture, const Float4& rect, const Float4& uv, Color c) = 0;
  virtual void drawTexturedQuad(const Texture& texture, const Float2& p0, const Float2& p1,
                                const Float2& p2, const Float2& p3, const Float4& uv, Color c) = 0;
  virtual void drawMesh(const Texture* texture, std::span<const SpriteVertex> vertices,
                        std::span<const std::uint16_t> indices, std::optional<Float2> offset,
                        std::optional<Color> color) = 0;
};

// The engine's sprite component: a recorder and the batch renderer that replays it.
class CGLSprite final : public IVoxilSprite {
 public:
  static constexpr std::uint32_t kMaxBatchVertices = SpriteRecorder::kMaxBatchVertices;

  bool init(platform::Gpu& gpu) override;
  // The renderer on that device alone (no programs, no textures): for tests and benchmarks.
  bool createBuffers(platform::Gpu& gpu) { return m_renderer.init(gpu, {}); }
  bool hasQueuedDraws() const override { return m_recorder.hasQueuedDraws(); }
  bool render(Point targetSize) override;

  SpriteRecorder& recorder() { return m_recorder; }
  const SpriteRecorder& recorder() const { return m_recorder; }
  BatchRenderer& renderer() { return m_renderer; }

  void setTransform(const Vec2& scale, const Vec2& translation) override {
    m_recorder.setTransform({static_cast<float>(scale.x), static_cast<float>(scale.y),
                             static_cast<float>(translation.x), static_cast<float>(translation.y)});
  }
  SpriteTransform getTransform() const override { return m_recorder.transform(); }
  void setBlendState(const BlendState& state) override { m_recorder.setBlendState(state); }
  BlendState getBlendState() const override { return m_recorder.blendState(); }
  void setSamplerState(std::uint32_t slot, const SamplerState& state) override {
    m_recorder.setSamplerState(slot, state);
  }
  SamplerState getSamplerState(std::uint32_t slot) const override { return m_recorder.samplerState(slot); }
  void setStencilState(const StencilState& state) override { m_recorder.setStencilState(state); }
  StencilState getStencilState() const override { return m_recorder.stencilState(); }
  void setStencilValue(std::uint8_t value) override { m_recorder.setStencilValue(value); }
  std::uint8_t getStencilValue() const override { return m_recorder.stencilValue(); }
  void pushState() override { m_recorder.pushState(); }
  void popState() override { m_recorder.popState(); }

  void drawTriangle(const Vec2& p0, const Vec2& p1, const Vec2& p2, Color c0, Color c1, Color c2) override {
    m_recorder.drawTriangle(p0, p1, p2, c0, c1, c2);
  }
  void drawRect(const Float4& rect, Color tl, Color tr, Color br, Color bl) override {
    m_recorder.drawRect(rect, tl, tr, br, bl);
  }
  void drawRect(const Float4& rect, Color c) override { m_recorder.drawRect(rect, c); }
  void drawRectFrame(const Float4& rect, float thickness, Color c) override {
    m_recorder.drawRectFrame(rect, thickness, c);
  }
  void drawCircle(const Float2& centre, float radius, Color c) override { m_recorder.drawCircle(centre, radius, c); }
  void drawCircleFrame(const Float2& centre, float innerRadius, float thickness, Color c) override {
    m_recorder.drawCircleFrame(centre, innerRadius, thickness, c);
  }
  void drawCirclePie(const Float2& centre, float radius, float startAngle, float angle, Color c) override {
    m_recorder.drawCirclePie(centre, radius, startAngle, angle, c);
  }
  void drawCircleArc(const Float2& centre, float radius, float startAngle, float angle, float thickness,
                     Color c) override {
    m_recorder.drawCircleArc(centre, radius, startAngle, angle, thickness, c);
  }
  void drawEllipse(const Float2& centre, float radiusX, float radiusY, Color c) override {
    m_recorder.drawEllipse(centre, radiusX, radiusY, c);
  }
  void drawEllipseFrame(const Float2& centre, float radiusX, float radiusY, float thickness, Color c) override {
    m_recorder.drawEllipseFrame(centre, radiusX, radiusY, thickness, c);
  }
  void drawLine(const Float2& from, const Float2& to, float thickness, Color cFrom, Color cTo) override {
    m_recorder.drawLine(from, to, thickness, cFrom, cTo);
  }
  void drawQuad(const Float2& p0, const Float2& p1, const Float2& p2, const Float2& p3, Color c0, Color c1,
                Color c2, Color c3) override {
    m_recorder.drawQuad(p0, p1, p2, p3, c0, c1, c2, c3);
  }
  void drawQuad(const Float2& p0, const Float2& p1, const Float2& p2, const Float2& p3, Color c) override {
    m_recorder.drawQuad(p0, p1, p2, p3, c);
  }
  void drawLineString(const Vec2* points, std::size_t count, std::optional<Float2> offset, float thickness,
                      Color c, bool closed) override {
    m_recorder.drawLineString(points, count, offset, thickness, c, closed);
  }
  void drawTexturedRect(const Texture& texture, const Float4& rect, const Float4& uv, Color c) override {
    m_recorder.drawTexturedRect(texture, rect, uv, c);
  }
  void drawTexturedQuad(const Texture& texture, const Float2& p0, const Float2& p1, const Float2& p2,
                        const Float2& p3, const Float4& uv, Color c) override {
    m_recorder.drawTexturedQuad(texture, p0, p1, p2, p3, uv, c);
  }
  void drawMesh(const Texture* texture, std::span<const SpriteVertex> vertices,
                std::span<const std::uint16_t> indices, std::optional<Float2> offset,
                std::optional<Color> color) override {
    m_recorder.drawMesh(texture, vertices, indices, offset, color);
  }

 private:
  SpriteRecorder m_recorder;
  BatchRenderer m_renderer;
};

std::unique_ptr<IVoxilSprite> CreateSprite();

// The engine's sprite component, which is always CGLSprite (CreateSprite); null when the engine
// is not running.
inline CGLSprite* EngineSprite() { return static_cast<CGLSprite*>(VoxilEngine::GetSprite()); }

// Its recorder, for callers that write quads straight into the batch (text).
inline SpriteRecorder* SpriteRecording() {
  CGLSprite* sprite = EngineSprite();
  return sprite ? &sprite->recorder() : nullptr;
}

}  // namespace vxl
