#pragma once
// The 2D batch renderer (slot 28). Drawing calls tessellate at once into CPU-side staging
// arrays and record commands; render() replays the frame into the GPU's ring buffers in call
// order. Nothing touches the device while recording.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "core/VoxilEngine.hpp"
#include "graphics/RenderState.hpp"
#include "graphics/Shader.hpp"
#include "platform/Gpu.hpp"
#include "vxl/Color.hpp"
#include "vxl/Geometry.hpp"
#include "vxl/Graphics2D.hpp"
#include "vxl/Texture.hpp"

namespace vxl {

// The vertex every 2D shape is made of (the input layout "Sprite"): the public one, which
// callers' meshes are written in.
using SpriteVertex = Vertex2D;
static_assert(sizeof(SpriteVertex) == 20);

// What a recorded command does.
enum class CommandKind : std::uint32_t {
  NextBatch = 0,    // upload the next closed batch
  Draw = 1,         // value: index count
  Transform = 2,    // from the transform queue
  Pipeline = 3,     // value: the pipeline's number
  Blend = 4,        // from the blend queue
  Sampler = 5,      // value: slot
  Stencil = 6,      // from the stencil queue
  StencilValue = 7, // value: reference
  Texture = 8,      // value: slot
};

// One recorded command: kind and value.
struct SpriteCommand {
  using enum CommandKind;
  CommandKind kind = CommandKind::NextBatch;
  std::uint32_t value = 0;
  bool operator==(const SpriteCommand&) const = default;
};

// One frame's queue of a recorded state: the recorder pushes, the replay takes the items back
// in the same order (each command that uses one takes the next), reset starts the next frame.
template <class T>
class ReplayQueue {
 public:
  void push(const T& item) { m_items.push_back(item); }
  // The next item not yet taken; null once the replay has taken them all.
  const T* take() { return m_next < m_items.size() ? &m_items[m_next++] : nullptr; }
  void reset() {
    m_items.clear();
    m_next = 0;
  }
  bool empty() const { return m_items.empty(); }
  std::size_t size() const { return m_items.size(); }

 private:
  std::vector<T> m_items;
  std::size_t m_next = 0;
};

// The batches a frame has closed, in order. Their arrays are swapped with the staging arrays
// rather than copied, and kept between frames for their capacity; after a run of frames that
// needed far fewer than a busy one left behind, the spare ones are let go.
class BatchQueue {
 public:
  struct Batch {
    std::vector<SpriteVertex> vertices;
    std::vector<std::uint16_t> indices;
    std::uint32_t vertexCount = 0;
    std::uint32_t indexCount = 0;
  };
  // Frames over which the need is measured before spare batches go.
  static constexpr std::uint32_t kTrimFrames = 120;

  // Takes the staging arrays' first counts as the next batch; the staging arrays come back
  // at `capacity` elements (the batch's former arrays).
  void close(std::vector<SpriteVertex>& vertices, std::vector<std::uint16_t>& indices, std::uint32_t vertexCount,
             std::uint32_t indexCount, std::uint32_t vertexCapacity, std::uint32_t indexCapacity);
  // The next closed batch not yet replayed; null when there is none.
  const Batch* take() { return m_next < m_count ? &m_batches[m_next++] : nullptr; }
  // Ends the frame: the batches are emptied (their arrays kept, within the recent need).
  void reset();
  std::size_t size() const { return m_count; }
  // Batches held, closed or kept for their capacity.
  std::size_t retained() const { return m_batches.size(); }

 private:
  std::vector<Batch> m_batches;
  std::size_t m_count = 0;
  std::size_t m_next = 0;
  std::size_t m_recentPeak = 0;  // the most any frame of this measuring run closed
  std::uint32_t m_frames = 0;
};

// The pixel-to-screen transform: scale then translation.
struct SpriteTransform {
  float sx = 1.0f, sy = 1.0f, tx = 0.0f, ty = 0.0f;
  bool operator==(const SpriteTransform&) const = default;
};

class IVoxilSprite {
 public:
  virtual ~IVoxilSprite() = default;
  virtual bool init(platform::Gpu& gpu) = 0;
  virtual bool hasQueuedDraws() const = 0;
  // Replays and clears the frame's recording. False when the GPU refused a buffer.
  virtual bool render() = 0;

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
  // Saves blend, sampler and stencil states; popState puts them back (recording the changes).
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

class CGLSprite final : public IVoxilSprite {
 public:
  static constexpr std::uint32_t kMaxBatchVertices = 0x4000;
  static constexpr std::uint32_t kMaxBatchIndices = 0x20000;
  static constexpr std::uint32_t kRingVertices = 2 * kMaxBatchVertices;
  static constexpr std::uint32_t kRingIndices = kMaxBatchIndices;
  // Circles up to this radius are one textured square.
  static constexpr float kTexturedCircleRadius = 32.0f;

  CGLSprite();
  ~CGLSprite() override;

  bool init(platform::Gpu& gpu) override;
  // The GPU side of init: the two rings and the transform's buffer.
  bool createBuffers(platform::Gpu& gpu);
  bool hasQueuedDraws() const override { return m_closed.size() > 0 || m_vertexCount > 0; }
  bool render() override;

  void setTransform(const Vec2& scale, const Vec2& translation) override;
  SpriteTransform getTransform() const override { return m_transform; }
  void setBlendState(const BlendState& state) override;
  BlendState getBlendState() const override { return m_blend; }
  void setSamplerState(std::uint32_t slot, const SamplerState& state) override;
  SamplerState getSamplerState(std::uint32_t slot) const override { return m_sampler[slot & 1]; }
  void setStencilState(const StencilState& state) override;
  StencilState getStencilState() const override { return m_stencil; }
  void setStencilValue(std::uint8_t value) override;
  std::uint8_t getStencilValue() const override { return m_stencilValue; }
  void pushState() override;
  void popState() override;

  void drawTriangle(const Vec2& p0, const Vec2& p1, const Vec2& p2, Color c0, Color c1, Color c2) override;
  void drawRect(const Float4& rect, Color tl, Color tr, Color br, Color bl) override;
  void drawRect(const Float4& rect, Color c) override;
  void drawRectFrame(const Float4& rect, float thickness, Color c) override;
  void drawCircle(const Float2& centre, float radius, Color c) override;
  void drawCircleFrame(const Float2& centre, float innerRadius, float thickness, Color c) override;
  void drawCirclePie(const Float2& centre, float radius, float startAngle, float angle, Color c) override;
  void drawCircleArc(const Float2& centre, float radius, float startAngle, float angle, float thickness,
                     Color c) override;
  void drawEllipse(const Float2& centre, float radiusX, float radiusY, Color c) override;
  void drawEllipseFrame(const Float2& centre, float radiusX, float radiusY, float thickness, Color c) override;
  void drawLine(const Float2& from, const Float2& to, float thickness, Color cFrom, Color cTo) override;
  void drawQuad(const Float2& p0, const Float2& p1, const Float2& p2, const Float2& p3, Color c0, Color c1,
                Color c2, Color c3) override;
  void drawQuad(const Float2& p0, const Float2& p1, const Float2& p2, const Float2& p3, Color c) override;
  void drawLineString(const Vec2* points, std::size_t count, std::optional<Float2> offset, float thickness,
                      Color c, bool closed) override;
  void drawTexturedRect(const Texture& texture, const Float4& rect, const Float4& uv, Color c) override;
  void drawTexturedQuad(const Texture& texture, const Float2& p0, const Float2& p1, const Float2& p2,
                        const Float2& p3, const Float4& uv, Color c) override;
  void drawMesh(const Texture* texture, std::span<const SpriteVertex> vertices,
                std::span<const std::uint16_t> indices, std::optional<Float2> offset,
                std::optional<Color> color) override;

  // Room for up to `count` quads in the open batch, for a caller that writes many at once (a
  // line of text): four vertices each, top-left, top-right, bottom-left, bottom-right. Nothing
  // else is drawn before commitQuads() says how many were written, all sampling `texture`.
  // Null when `count` quads are more than a batch holds. Defined below, to be inlined into the
  // text path: a label drawn every frame costs little more than these two.
  SpriteVertex* reserveQuads(std::uint32_t count);
  void commitQuads(const Texture& texture, std::uint32_t count);

  // ---- What has been recorded (for inspection) ----
  const std::vector<SpriteCommand>& commands() const { return m_commands; }
  std::size_t closedBatchCount() const { return m_closed.size(); }
  // Closed batches held across frames for their capacity.
  std::size_t retainedBatchCount() const { return m_closed.retained(); }
  std::size_t commandCapacity() const { return m_commands.capacity(); }
  std::uint32_t openVertexCount() const { return m_vertexCount; }
  std::uint32_t openIndexCount() const { return m_indexCount; }
  const SpriteVertex* openVertices() const { return m_vertices.data(); }
  const std::uint16_t* openIndices() const { return m_indices.data(); }
  // Every texture still queued for the replay (each holds its handle).
  std::size_t queuedTextureCount() const { return m_textureQueue[0].size() + m_textureQueue[1].size(); }
  // Room kept for commands whatever the frames need.
  static constexpr std::size_t kCommandReserve = 1024;

  // Room for v vertices and i indices in the open batch, closing it first when they do not fit.
  // Null (logged) for a shape larger than a whole batch. `base` is the first vertex's number.
  struct Room {
    SpriteVertex* vertices = nullptr;
    std::uint16_t* indices = nullptr;
    std::uint16_t base = 0;
  };
  Room allocate(std::uint32_t v, std::uint32_t i);
  // Counts the room taken and records a draw of i indices of that kind.
  void commit(std::uint32_t v, std::uint32_t i, DrawKind kind);
  void setTexture(std::uint32_t slot, const Texture& texture);

 private:
  void record(CommandKind kind, std::uint32_t value);
  void recordDraw(DrawKind kind, std::uint32_t indexCount);
  void closeBatch(bool full);
  void resetRecorder();
  // Ends the frame, replayed or dropped: the recording starts again from the current state.
  void endFrame();
  bool upload(const BatchQueue::Batch& batch, std::int32_t& baseVertex, std::uint32_t& startIndex);
  bool replay();
  void writeTransform(const SpriteTransform& t);
  DrawKind kindOf(const Texture& texture) const;
  DrawKind useTexture(const Texture& texture);  // binds it to slot 0; its draw kind
  void writeQuad(const Float2& p0, const Float2& p1, const Float2& p2, const Float2& p3, Color c0, Color c1,
                 Color c2, Color c3, const Float4* uv, DrawKind kind);

  platform::Gpu* m_gpu = nullptr;
  platform::BufferHandle m_vertexBuffer;
  platform::BufferHandle m_indexBuffer;
  platform::LayoutHandle m_layout;  // the "Sprite" input layout, looked up once
  ConstantBuffer m_constants;
  Texture m_circle;

  std::vector<SpriteVertex> m_vertices;  // the open batch
  std::vector<std::uint16_t> m_indices;
  std::uint32_t m_vertexCount = 0;
  std::uint32_t m_indexCount = 0;
  BatchQueue m_closed;
  std::uint32_t m_vertexCursor = 0;  // ring positions, kept across frames
  std::uint32_t m_indexCursor = 0;

  std::vector<SpriteCommand> m_commands;
  std::size_t m_commandPeak = 0;  // the most commands a frame of this measuring run recorded
  std::uint32_t m_commandFrames = 0;
  ReplayQueue<SpriteTransform> m_transformQueue;
  ReplayQueue<BlendState> m_blendQueue;
  ReplayQueue<SamplerState> m_samplerQueue[2];
  ReplayQueue<StencilState> m_stencilQueue;
  ReplayQueue<Texture> m_textureQueue[2];  // each holds its texture until the replay has bound it

  SpriteTransform m_transform;
  Pipeline m_pipeline = Pipeline::None;
  BlendState m_blend;
  SamplerState m_sampler[2];
  StencilState m_stencil;
  std::uint8_t m_stencilValue = 0;
  std::uint32_t m_textureId[2] = {};  // ids only: the queue holds the handles
  DrawKind m_textureKind = DrawKind::Sprite;
  bool m_stencilMode = false;
  DrawKind m_lastKind = DrawKind::None;
  bool m_merging = false;
  struct Saved {
    BlendState blend;
    SamplerState sampler[2];
    StencilState stencil;
  };
  std::optional<Saved> m_saved;

  std::vector<Vec2> m_pathScratch;  // line strings, reused
  std::vector<Vec2> m_pathPoints;
};

// A quad's two triangles, its corners at base .. base + 3: top-left, top-right, bottom-left,
// bottom-right.
inline void WriteQuadIndices(std::uint16_t* idx, std::uint16_t base) {
  idx[0] = base;
  idx[1] = static_cast<std::uint16_t>(base + 1);
  idx[2] = static_cast<std::uint16_t>(base + 2);
  idx[3] = static_cast<std::uint16_t>(base + 2);
  idx[4] = static_cast<std::uint16_t>(base + 1);
  idx[5] = static_cast<std::uint16_t>(base + 3);
}

inline DrawKind CGLSprite::useTexture(const Texture& texture) {
  // A texture's format never changes, so the kind of the bound one is remembered.
  if (texture.id() != m_textureId[0] || m_textureQueue[0].empty()) [[unlikely]] {
    setTexture(0, texture);
    m_textureKind = kindOf(texture);
  }
  return m_textureKind;
}

inline void CGLSprite::commit(std::uint32_t v, std::uint32_t i, DrawKind kind) {
  m_vertexCount += v;
  m_indexCount += i;
  // Most draws follow one of their kind and only lengthen its command.
  if (m_merging && m_lastKind == kind) {
    m_commands.back().value += i;
    return;
  }
  recordDraw(kind, i);
}

inline SpriteVertex* CGLSprite::reserveQuads(std::uint32_t count) {
  if (count > kMaxBatchVertices / 4) return nullptr;
  if (m_vertexCount + 4 * count > kMaxBatchVertices || m_indexCount + 6 * count > kMaxBatchIndices) closeBatch(true);
  return m_vertices.data() + m_vertexCount;
}

inline void CGLSprite::commitQuads(const Texture& texture, std::uint32_t count) {
  if (count == 0) return;
  const DrawKind kind = useTexture(texture);
  std::uint16_t* idx = m_indices.data() + m_indexCount;
  auto base = static_cast<std::uint16_t>(m_vertexCount);
  for (std::uint32_t q = 0; q < count; ++q, idx += 6, base = static_cast<std::uint16_t>(base + 4))
    WriteQuadIndices(idx, base);
  commit(4 * count, 6 * count, kind);
}

std::unique_ptr<IVoxilSprite> CreateSprite();

// The engine's sprite component, which is always the GL recorder (CreateSprite); null when the
// engine is not running.
inline CGLSprite* GLSprite() { return static_cast<CGLSprite*>(VoxilEngine::GetSprite()); }

}  // namespace vxl
