#pragma once
// The recording half of the 2D renderer: drawing calls tessellate at once into CPU-side
// staging arrays, and every draw and state change becomes a command that carries what it needs
// (the texture, the state, the transform). Nothing here knows the engine or the device: the
// batch renderer (BatchRenderer.hpp) replays what was recorded.
#include <cstdint>
#include <optional>
#include <span>
#include <variant>
#include <vector>

#include "graphics/RenderState.hpp"
#include "vxl/Color.hpp"
#include "vxl/Geometry.hpp"
#include "vxl/Graphics2D.hpp"
#include "vxl/Texture.hpp"

namespace vxl {

// The vertex every 2D shape is made of (the input layout "Sprite"): the public one, which
// callers' meshes are written in.
using SpriteVertex = Vertex2D;
static_assert(sizeof(SpriteVertex) == 20);

// The pixel-to-screen transform: scale then translation.
struct SpriteTransform {
  float sx = 1.0f, sy = 1.0f, tx = 0.0f, ty = 0.0f;
  bool operator==(const SpriteTransform&) const = default;
};

// What a recorded command does.
enum class CommandKind : std::uint32_t {
  NextBatch = 0,     // value: the batch's number in the frame
  Draw = 1,          // value: index count
  Transform = 2,     // payload: the transform
  Pipeline = 3,      // value: the pipeline's number
  Blend = 4,         // payload: the blend state
  Sampler = 5,       // value: slot; payload: the sampler state
  Stencil = 6,       // payload: the stencil state
  StencilValue = 7,  // value: reference
  Texture = 8,       // value: slot; payload: the texture, held until the frame is replayed
};

// What a state command sets.
using CommandPayload = std::variant<std::monostate, SpriteTransform, BlendState, SamplerState, StencilState, Texture>;

// One recorded command: kind, value and payload.
struct SpriteCommand {
  using enum CommandKind;
  CommandKind kind = CommandKind::NextBatch;
  std::uint32_t value = 0;
  CommandPayload payload;
  bool operator==(const SpriteCommand&) const = default;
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
  // The closed batch of that number; null when there is none.
  const Batch* at(std::size_t number) const { return number < m_count ? &m_batches[number] : nullptr; }
  // Ends the frame: the batches are emptied (their arrays kept, within the recent need).
  void reset();
  std::size_t size() const { return m_count; }
  // Batches held, closed or kept for their capacity.
  std::size_t retained() const { return m_batches.size(); }

 private:
  std::vector<Batch> m_batches;
  std::size_t m_count = 0;
  std::size_t m_recentPeak = 0;  // the most any frame of this measuring run closed
  std::uint32_t m_frames = 0;
};

// A frame's recording, for the batch renderer: the commands in call order and the batches
// their NextBatch commands name.
struct SpriteFrame {
  const std::vector<SpriteCommand>& commands;
  const BatchQueue& batches;
};

class SpriteRecorder {
 public:
  static constexpr std::uint32_t kMaxBatchVertices = 0x4000;
  static constexpr std::uint32_t kMaxBatchIndices = 0x20000;
  // Circles up to this radius are one textured square.
  static constexpr float kTexturedCircleRadius = 32.0f;
  // Room kept for commands whatever the frames need.
  static constexpr std::size_t kCommandReserve = 1024;

  SpriteRecorder();

  // The small circles' texture (a white disc); without one they are fans.
  void setCircleTexture(const Texture& circle) { m_circle = circle; }

  // ---- State, recorded in call order when it changes ----
  void setTransform(const SpriteTransform& t);
  SpriteTransform transform() const { return m_transform; }
  void setBlendState(const BlendState& state);
  BlendState blendState() const { return m_blend; }
  void setSamplerState(std::uint32_t slot, const SamplerState& state);
  SamplerState samplerState(std::uint32_t slot) const { return m_sampler[slot & 1]; }
  void setStencilState(const StencilState& state);
  StencilState stencilState() const { return m_stencil; }
  void setStencilValue(std::uint8_t value);
  std::uint8_t stencilValue() const { return m_stencilValue; }
  void setTexture(std::uint32_t slot, const Texture& texture);
  // Saves the transform, blend, sampler and stencil states and the stencil value; popState puts
  // them back (recording the changes).
  void pushState();
  void popState();

  // ---- Shapes: as the sprite component's drawing calls ----
  void drawTriangle(const Vec2& p0, const Vec2& p1, const Vec2& p2, Color c0, Color c1, Color c2);
  void drawRect(const Float4& r, Color tl, Color tr, Color br, Color bl) {
    writeQuad({r.left, r.top}, {r.right, r.top}, {r.left, r.bottom}, {r.right, r.bottom}, tl, tr, bl, br, nullptr,
              DrawKind::Shape);
  }
  void drawRect(const Float4& r, Color c) { drawRect(r, c, c, c, c); }
  void drawRectFrame(const Float4& rect, float thickness, Color c);
  void drawCircle(const Float2& centre, float radius, Color c);
  void drawCircleFrame(const Float2& centre, float innerRadius, float thickness, Color c);
  void drawCirclePie(const Float2& centre, float radius, float startAngle, float angle, Color c);
  void drawCircleArc(const Float2& centre, float radius, float startAngle, float angle, float thickness, Color c);
  void drawEllipse(const Float2& centre, float radiusX, float radiusY, Color c);
  void drawEllipseFrame(const Float2& centre, float radiusX, float radiusY, float thickness, Color c);
  void drawLine(const Float2& from, const Float2& to, float thickness, Color cFrom, Color cTo);
  void drawQuad(const Float2& p0, const Float2& p1, const Float2& p2, const Float2& p3, Color c0, Color c1,
                Color c2, Color c3) {
    writeQuad(p0, p1, p3, p2, c0, c1, c3, c2, nullptr, DrawKind::Shape);
  }
  void drawQuad(const Float2& p0, const Float2& p1, const Float2& p2, const Float2& p3, Color c) {
    drawQuad(p0, p1, p2, p3, c, c, c, c);
  }
  void drawLineString(const Vec2* points, std::size_t count, std::optional<Float2> offset, float thickness,
                      Color c, bool closed);
  void drawTexturedRect(const Texture& texture, const Float4& r, const Float4& uv, Color c) {
    const DrawKind kind = useTexture(texture);
    writeQuad({r.left, r.top}, {r.right, r.top}, {r.left, r.bottom}, {r.right, r.bottom}, c, c, c, c, &uv, kind);
  }
  void drawTexturedQuad(const Texture& texture, const Float2& p0, const Float2& p1, const Float2& p2,
                        const Float2& p3, const Float4& uv, Color c) {
    const DrawKind kind = useTexture(texture);
    writeQuad(p0, p1, p3, p2, c, c, c, c, &uv, kind);
  }
  void drawMesh(const Texture* texture, std::span<const SpriteVertex> vertices, std::span<const std::uint16_t> indices,
                std::optional<Float2> offset, std::optional<Color> color);

  // Room for up to `count` quads in the open batch, for a caller that writes many at once (a
  // line of text): four vertices each, top-left, top-right, bottom-left, bottom-right. Nothing
  // else is drawn before commitQuads() says how many were written, all sampling `texture`.
  // Null when `count` quads are more than a batch holds. Inline: a label drawn every frame
  // costs little more than these two.
  SpriteVertex* reserveQuads(std::uint32_t count);
  void commitQuads(const Texture& texture, std::uint32_t count);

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

  // ---- The frame ----
  bool hasQueuedDraws() const { return m_closed.size() > 0 || m_vertexCount > 0; }
  // Closes the open batch: the frame is whole, ready to be replayed.
  SpriteFrame finishFrame();
  // Starts the next frame from the current state, replayed or dropped.
  void endFrame();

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
  // Textures the frame's commands hold until the replay.
  std::size_t queuedTextureCount() const;
  // Whether a draw recorded in this frame samples the texture of that id.
  bool samples(std::uint32_t textureId) const;

 private:
  template <class State>
  void record(CommandKind kind, std::uint32_t value, const State& payload) {
    m_commands.push_back({kind, value, payload});
    m_merging = false;
  }
  void record(CommandKind kind, std::uint32_t value) { record(kind, value, std::monostate{}); }
  void recordDraw(DrawKind kind, std::uint32_t indexCount);
  void drawInPieces(std::span<const SpriteVertex> vertices, std::span<const std::uint16_t> indices, DrawKind kind);
  void closeBatch(bool full);
  void startFrame();
  DrawKind useTexture(const Texture& texture);  // binds it to slot 0; its draw kind
  void writeQuad(const Float2& p0, const Float2& p1, const Float2& p2, const Float2& p3, Color c0, Color c1,
                 Color c2, Color c3, const Float4* uv, DrawKind kind);

  Texture m_circle;
  std::vector<SpriteVertex> m_vertices;  // the open batch
  std::vector<std::uint16_t> m_indices;
  std::uint32_t m_vertexCount = 0;
  std::uint32_t m_indexCount = 0;
  BatchQueue m_closed;

  std::vector<SpriteCommand> m_commands;
  std::size_t m_commandPeak = 0;  // the most commands a frame of this measuring run recorded
  std::uint32_t m_commandFrames = 0;

  // The state in force at the end of the recording, and what the frame has recorded of it.
  SpriteTransform m_transform;
  Pipeline m_pipeline = Pipeline::None;
  BlendState m_blend;
  SamplerState m_sampler[2];
  StencilState m_stencil;
  std::uint8_t m_stencilValue = 0;
  std::uint32_t m_textureId[2] = {};
  bool m_textureRecorded[2] = {};  // whether this frame has bound a texture to the slot yet
  DrawKind m_textureKind = DrawKind::Sprite;
  bool m_stencilMode = false;
  DrawKind m_lastKind = DrawKind::None;
  bool m_merging = false;
  struct Saved {
    SpriteTransform transform;
    BlendState blend;
    SamplerState sampler[2];
    StencilState stencil;
    std::uint8_t stencilValue = 0;
  };
  std::optional<Saved> m_saved;

  std::vector<Vec2> m_pathScratch;  // line strings, reused
  std::vector<Vec2> m_pathPoints;
  // Shapes larger than a batch, written whole before they are drawn in pieces.
  std::vector<SpriteVertex> m_pieceVertices;
  std::vector<std::uint16_t> m_pieceIndices;
  std::vector<std::int32_t> m_pieceSlot;  // each vertex's place in the open batch, or -1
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

// A texture's draw kind: coverage-only textures take the font pipeline.
inline DrawKind KindOf(const Texture& texture) {
  return texture.format() == TextureFormat::A8 ? DrawKind::Font : DrawKind::Sprite;
}

inline DrawKind SpriteRecorder::useTexture(const Texture& texture) {
  // A texture's format never changes, so the kind of the bound one is remembered.
  if (texture.id() != m_textureId[0] || !m_textureRecorded[0]) [[unlikely]] {
    setTexture(0, texture);
    m_textureKind = KindOf(texture);
  }
  return m_textureKind;
}

inline void SpriteRecorder::commit(std::uint32_t v, std::uint32_t i, DrawKind kind) {
  m_vertexCount += v;
  m_indexCount += i;
  // Most draws follow one of their kind and only lengthen its command.
  if (m_merging && m_lastKind == kind) {
    m_commands.back().value += i;
    return;
  }
  recordDraw(kind, i);
}

// Every quad comes through here, sprites and glyphs most of all: inline, with its indices
// written out, so that each draw keeps its corners in registers. No room check beyond the
// batch limits.
inline void SpriteRecorder::writeQuad(const Float2& p0, const Float2& p1, const Float2& p2, const Float2& p3,
                                      Color c0, Color c1, Color c2, Color c3, const Float4* uv, DrawKind kind) {
  if (m_vertexCount + 4 > kMaxBatchVertices || m_indexCount + 6 > kMaxBatchIndices) closeBatch(true);
  SpriteVertex* v = m_vertices.data() + m_vertexCount;
  std::uint16_t* idx = m_indices.data() + m_indexCount;
  v[0].position = p0;
  v[1].position = p1;
  v[2].position = p2;
  v[3].position = p3;
  v[0].color = c0;
  v[1].color = c1;
  v[2].color = c2;
  v[3].color = c3;
  if (uv) {
    v[0].texcoord = {uv->left, uv->top};
    v[1].texcoord = {uv->right, uv->top};
    v[2].texcoord = {uv->left, uv->bottom};
    v[3].texcoord = {uv->right, uv->bottom};
  }
  WriteQuadIndices(idx, static_cast<std::uint16_t>(m_vertexCount));
  commit(4, 6, kind);
}

inline SpriteVertex* SpriteRecorder::reserveQuads(std::uint32_t count) {
  if (count > kMaxBatchVertices / 4) return nullptr;
  if (m_vertexCount + 4 * count > kMaxBatchVertices || m_indexCount + 6 * count > kMaxBatchIndices) closeBatch(true);
  return m_vertices.data() + m_vertexCount;
}

inline void SpriteRecorder::commitQuads(const Texture& texture, std::uint32_t count) {
  if (count == 0) return;
  const DrawKind kind = useTexture(texture);
  std::uint16_t* idx = m_indices.data() + m_indexCount;
  auto base = static_cast<std::uint16_t>(m_vertexCount);
  for (std::uint32_t q = 0; q < count; ++q, idx += 6, base = static_cast<std::uint16_t>(base + 4))
    WriteQuadIndices(idx, base);
  commit(4 * count, 6 * count, kind);
}

}  // namespace vxl
