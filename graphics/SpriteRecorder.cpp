// The 2D renderer's recording side: shapes become vertices and indices in the open batch at
// once, state changes and draws become commands. Nothing here touches the device.
#include "graphics/Sprite.hpp"

#include <cmath>
#include <cstring>
#include <utility>

#include "core/VoxilEngine.hpp"
#include "graphics/Graphics.hpp"
#include "graphics/Tessellation.hpp"
#include "graphics/Texture.hpp"
#include "vxl/Log.hpp"

namespace vxl {
namespace {

bool Finite(float v) { return std::isfinite(v); }
bool Finite(const Float2& p) { return Finite(p.x) && Finite(p.y); }

// A quad's two triangles over its corners top-left, top-right, bottom-left, bottom-right.
SpriteVertex Vertex(float x, float y, Color c) {
  SpriteVertex v;
  v.position = {x, y};
  v.color = c;
  return v;
}

}  // namespace

CGLSprite::CGLSprite()
    : m_vertices(kMaxBatchVertices), m_indices(kMaxBatchIndices) {
  m_commands.reserve(kCommandReserve);
  resetRecorder();
}

CGLSprite::~CGLSprite() {
  if (!m_gpu) return;
  m_gpu->destroyBuffer(m_vertexBuffer);
  m_gpu->destroyBuffer(m_indexBuffer);
  m_gpu->destroyBuffer(m_constants.buffer);
}

bool CGLSprite::init(platform::Gpu& gpu) {
  m_circle = Texture(String(u"engine/assets/circle.png"), true);
  if (m_circle.isNull()) {
    Log(LogLevel::Fail, "円テクスチャが見つかりませんでした。");
    return false;
  }
  if (IVoxilGraphics* graphics = VoxilEngine::GetGraphics()) m_layout = graphics->inputLayout("Sprite");
  return createBuffers(gpu);
}

bool CGLSprite::createBuffers(platform::Gpu& gpu) {
  m_gpu = &gpu;
  m_vertexBuffer = gpu.createBuffer(platform::BufferKind::Vertex, kRingVertices * sizeof(SpriteVertex));
  m_indexBuffer = gpu.createBuffer(platform::BufferKind::Index, kRingIndices * sizeof(std::uint16_t));
  if (!m_vertexBuffer || !m_indexBuffer || !m_constants.create(gpu, 16, 0, 0)) return false;
  m_vertexCursor = 0;
  m_indexCursor = 0;
  resetRecorder();
  return true;
}

// ---- Recording ----

void CGLSprite::record(CommandKind kind, std::uint32_t value) {
  m_commands.push_back({kind, value});
  m_merging = false;
}

// A draw that cannot join the last command (commit() merges those): the pipeline its kind
// needs, then a command of its own.
void CGLSprite::recordDraw(DrawKind kind, std::uint32_t indexCount) {
  m_lastKind = kind;
  const Pipeline pipeline = PipelineFor(kind, m_stencilMode);
  if (pipeline != m_pipeline) {
    m_pipeline = pipeline;
    record(SpriteCommand::Pipeline, static_cast<std::uint32_t>(pipeline));
  }
  record(SpriteCommand::Draw, indexCount);
  m_merging = true;
}

void CGLSprite::closeBatch(bool full) {
  m_closed.close(m_vertices, m_indices, m_vertexCount, m_indexCount, kMaxBatchVertices, kMaxBatchIndices);
  m_vertexCount = 0;
  m_indexCount = 0;
  if (full) record(SpriteCommand::NextBatch, 0);
}

CGLSprite::Room CGLSprite::allocate(std::uint32_t v, std::uint32_t i) {
  if (v > kMaxBatchVertices || i > kMaxBatchIndices) {
    // Larger than a whole batch: it could only be written past the staging arrays.
    Log(LogLevel::Warning, "CGLSprite: 1 回の描画が大きすぎるため描画しません。 (頂点 " + std::to_string(v) +
                               ", インデックス " + std::to_string(i) + ")");
    return {};
  }
  if (m_vertexCount + v > kMaxBatchVertices || m_indexCount + i > kMaxBatchIndices) closeBatch(true);
  return {m_vertices.data() + m_vertexCount, m_indices.data() + m_indexCount,
          static_cast<std::uint16_t>(m_vertexCount)};
}

void CGLSprite::resetRecorder() {
  m_commands.clear();
  m_transformQueue.reset();
  m_blendQueue.reset();
  m_samplerQueue[0].reset();
  m_samplerQueue[1].reset();
  m_stencilQueue.reset();
  m_textureQueue[0].reset();
  m_textureQueue[1].reset();
  m_pipeline = Pipeline::None;
  m_lastKind = DrawKind::None;
  m_merging = false;
  m_stencilMode = m_stencil.useStencilShaders && m_stencil.stencilEnable;
  // The state carries over into the next frame by being recorded again first.
  record(SpriteCommand::NextBatch, 0);
  m_transformQueue.push(m_transform);
  record(SpriteCommand::Transform, 0);
  record(SpriteCommand::Pipeline, 0);
  m_blendQueue.push(m_blend);
  record(SpriteCommand::Blend, 0);
  for (std::uint32_t slot = 0; slot < 2; ++slot) {
    m_samplerQueue[slot].push(m_sampler[slot]);
    record(SpriteCommand::Sampler, slot);
  }
  m_stencilQueue.push(m_stencil);
  record(SpriteCommand::Stencil, 0);
  record(SpriteCommand::StencilValue, m_stencilValue);
}

void CGLSprite::endFrame() {
  m_closed.reset();
  m_vertexCount = 0;
  m_indexCount = 0;
  // The command list keeps the capacity of recent frames; a busy frame's is given back once a
  // whole measuring run needed less than a quarter of it.
  m_commandPeak = std::max(m_commandPeak, m_commands.size());
  if (++m_commandFrames >= BatchQueue::kTrimFrames) {
    const std::size_t wanted = std::max(kCommandReserve, m_commandPeak);
    if (m_commands.capacity() > 4 * wanted) {
      std::vector<SpriteCommand> smaller;
      smaller.reserve(wanted);
      m_commands.swap(smaller);
    }
    m_commandPeak = 0;
    m_commandFrames = 0;
  }
  resetRecorder();
}

// ---- State ----

void CGLSprite::setTransform(const Vec2& scale, const Vec2& translation) {
  const SpriteTransform t{static_cast<float>(scale.x), static_cast<float>(scale.y),
                          static_cast<float>(translation.x), static_cast<float>(translation.y)};
  if (t == m_transform && !m_transformQueue.empty()) return;
  m_transform = t;
  m_transformQueue.push(t);
  record(SpriteCommand::Transform, 0);
}

void CGLSprite::setBlendState(const BlendState& state) {
  if (state == m_blend && !m_blendQueue.empty()) return;
  m_blend = state;
  m_blendQueue.push(state);
  record(SpriteCommand::Blend, 0);
}

void CGLSprite::setSamplerState(std::uint32_t slot, const SamplerState& state) {
  if (slot > 1) return;
  if (state == m_sampler[slot] && !m_samplerQueue[slot].empty()) return;
  m_sampler[slot] = state;
  m_samplerQueue[slot].push(state);
  record(SpriteCommand::Sampler, slot);
}

void CGLSprite::setStencilState(const StencilState& state) {
  if (state == m_stencil && !m_stencilQueue.empty()) return;
  m_stencil = state;
  m_stencilMode = state.useStencilShaders && state.stencilEnable;
  m_stencilQueue.push(state);
  record(SpriteCommand::Stencil, 0);
}

void CGLSprite::setStencilValue(std::uint8_t value) {
  if (value == m_stencilValue) return;
  m_stencilValue = value;
  record(SpriteCommand::StencilValue, value);
}

void CGLSprite::setTexture(std::uint32_t slot, const Texture& texture) {
  if (slot > 1) return;
  if (texture.id() == m_textureId[slot] && !m_textureQueue[slot].empty()) return;
  m_textureId[slot] = texture.id();
  record(SpriteCommand::Texture, slot);
  m_textureQueue[slot].push(texture);
}

void CGLSprite::pushState() { m_saved = Saved{m_blend, {m_sampler[0], m_sampler[1]}, m_stencil}; }

void CGLSprite::popState() {
  if (!m_saved) return;
  // Through the setters, so that the replay switches back too.
  const Saved saved = *m_saved;
  m_saved.reset();
  setBlendState(saved.blend);
  setSamplerState(0, saved.sampler[0]);
  setSamplerState(1, saved.sampler[1]);
  setStencilState(saved.stencil);
}

// ---- Straight-edged shapes ----

void CGLSprite::drawTriangle(const Vec2& p0, const Vec2& p1, const Vec2& p2, Color c0, Color c1, Color c2) {
  const Room room = allocate(3, 3);
  if (!room.vertices) return;
  room.vertices[0] = Vertex(static_cast<float>(p0.x), static_cast<float>(p0.y), c0);
  room.vertices[1] = Vertex(static_cast<float>(p1.x), static_cast<float>(p1.y), c1);
  room.vertices[2] = Vertex(static_cast<float>(p2.x), static_cast<float>(p2.y), c2);
  for (std::uint16_t k = 0; k < 3; ++k) room.indices[k] = static_cast<std::uint16_t>(room.base + k);
  commit(3, 3, DrawKind::Shape);
}

// Every quad comes through here, sprites and glyphs most of all: inline, with its indices
// written out, so that each draw keeps its corners in registers. No room check beyond the
// batch limits.
inline void CGLSprite::writeQuad(const Float2& p0, const Float2& p1, const Float2& p2, const Float2& p3,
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

void CGLSprite::drawRect(const Float4& r, Color tl, Color tr, Color br, Color bl) {
  writeQuad({r.left, r.top}, {r.right, r.top}, {r.left, r.bottom}, {r.right, r.bottom}, tl, tr, bl, br, nullptr,
            DrawKind::Shape);
}

void CGLSprite::drawRect(const Float4& r, Color c) {
  writeQuad({r.left, r.top}, {r.right, r.top}, {r.left, r.bottom}, {r.right, r.bottom}, c, c, c, c, nullptr,
            DrawKind::Shape);
}

void CGLSprite::drawRectFrame(const Float4& r, float t, Color c) {
  const Room room = allocate(8, 24);
  if (!room.vertices) return;
  SpriteVertex* v = room.vertices;
  v[0] = Vertex(r.left - t, r.top - t, c);
  v[1] = Vertex(r.left, r.top, c);
  v[2] = Vertex(r.left - t, r.bottom + t, c);
  v[3] = Vertex(r.left, r.bottom, c);
  v[4] = Vertex(r.right + t, r.top - t, c);
  v[5] = Vertex(r.right, r.top, c);
  v[6] = Vertex(r.right + t, r.bottom + t, c);
  v[7] = Vertex(r.right, r.bottom, c);
  static constexpr std::uint16_t kOrder[24] = {0, 1, 2, 3, 2, 1, 0, 4, 1, 5, 1, 4,
                                               5, 4, 7, 6, 7, 4, 3, 7, 2, 6, 2, 7};
  for (int k = 0; k < 24; ++k) room.indices[k] = static_cast<std::uint16_t>(room.base + kOrder[k]);
  commit(8, 24, DrawKind::Shape);
}

void CGLSprite::drawQuad(const Float2& p0, const Float2& p1, const Float2& p2, const Float2& p3, Color c0,
                         Color c1, Color c2, Color c3) {
  writeQuad(p0, p1, p3, p2, c0, c1, c3, c2, nullptr, DrawKind::Shape);
}

void CGLSprite::drawQuad(const Float2& p0, const Float2& p1, const Float2& p2, const Float2& p3, Color c) {
  writeQuad(p0, p1, p3, p2, c, c, c, c, nullptr, DrawKind::Shape);
}

DrawKind CGLSprite::kindOf(const Texture& texture) const {
  return texture.format() == TextureFormat::A8 ? DrawKind::Font : DrawKind::Sprite;
}

void CGLSprite::drawTexturedRect(const Texture& texture, const Float4& r, const Float4& uv, Color c) {
  const DrawKind kind = useTexture(texture);
  writeQuad({r.left, r.top}, {r.right, r.top}, {r.left, r.bottom}, {r.right, r.bottom}, c, c, c, c, &uv, kind);
}

void CGLSprite::drawTexturedQuad(const Texture& texture, const Float2& p0, const Float2& p1, const Float2& p2,
                                 const Float2& p3, const Float4& uv, Color c) {
  const DrawKind kind = useTexture(texture);
  writeQuad(p0, p1, p3, p2, c, c, c, c, &uv, kind);
}

void CGLSprite::drawMesh(const Texture* texture, std::span<const SpriteVertex> vertices,
                         std::span<const std::uint16_t> indices, std::optional<Float2> offset,
                         std::optional<Color> color) {
  if (indices.empty() || vertices.size() > kMaxBatchVertices) return;
  for (std::uint16_t i : indices) {
    if (i >= vertices.size()) {
      // An index past the mesh's own vertices would read another shape's, or garbage.
      Log(LogLevel::Warning, "CGLSprite::drawMesh: インデックスが頂点の数を超えているため描画しません。");
      return;
    }
  }
  const auto v = static_cast<std::uint32_t>(vertices.size());
  if (indices.size() > kMaxBatchIndices) {
    allocate(v, static_cast<std::uint32_t>(std::min<std::size_t>(indices.size(), 0xFFFFFFFF)));  // logs
    return;
  }
  const auto n = static_cast<std::uint32_t>(indices.size());
  const DrawKind kind = texture ? useTexture(*texture) : DrawKind::Shape;
  const Room room = allocate(v, n);
  if (!room.vertices) return;
  for (std::uint32_t k = 0; k < v; ++k) {
    SpriteVertex vertex = vertices[k];
    if (offset) {
      vertex.position.x += offset->x;
      vertex.position.y += offset->y;
    }
    if (color) vertex.color = *color;
    room.vertices[k] = vertex;
  }
  for (std::uint32_t k = 0; k < n; ++k) room.indices[k] = static_cast<std::uint16_t>(room.base + indices[k]);
  commit(v, n, kind);
}

// ---- Curves and lines ----

void CGLSprite::drawCircle(const Float2& centre, float radius, Color c) {
  if (!Finite(centre) || !Finite(radius)) return;
  if (radius <= kTexturedCircleRadius) {
    drawTexturedRect(m_circle, {centre.x - radius, centre.y - radius, centre.x + radius, centre.y + radius},
                     {0.0f, 0.0f, 1.0f, 1.0f}, c);
    return;
  }
  const std::int32_t n = tess::FanSegments(radius);
  const auto v = static_cast<std::uint32_t>(n + 1);
  const auto i = static_cast<std::uint32_t>(3 * n);
  const Room room = allocate(v, i);
  if (!room.vertices) return;
  tess::WriteFan(room.vertices, room.indices, room.base, centre, radius, radius, n, c);
  commit(v, i, DrawKind::Shape);
}

void CGLSprite::drawCircleFrame(const Float2& centre, float innerRadius, float thickness, Color c) {
  if (!Finite(centre) || !Finite(innerRadius) || !Finite(thickness)) return;
  const std::int32_t n = tess::CircleQuality(innerRadius + thickness);
  const Room room = allocate(2 * n, 6 * n);
  if (!room.vertices) return;
  tess::WriteRing(room.vertices, room.indices, room.base, centre, innerRadius, innerRadius, thickness, n, c);
  commit(2 * n, 6 * n, DrawKind::Shape);
}

void CGLSprite::drawCirclePie(const Float2& centre, float radius, float startAngle, float angle, Color c) {
  if (!Finite(centre) || !Finite(radius) || !Finite(startAngle) || !Finite(angle)) return;
  angle = tess::ClampAngle(angle);
  if (angle == 0.0f) return;
  startAngle = tess::ClampAngle(startAngle);
  const std::int32_t n = tess::PieSegments(radius, angle);
  const Room room = allocate(n + 1, 3 * (n - 1));
  if (!room.vertices) return;
  tess::WritePie(room.vertices, room.indices, room.base, centre, radius, startAngle, angle, n, c);
  commit(n + 1, 3 * (n - 1), DrawKind::Shape);
}

void CGLSprite::drawCircleArc(const Float2& centre, float radius, float startAngle, float angle, float thickness,
                              Color c) {
  if (!Finite(centre) || !Finite(radius) || !Finite(startAngle) || !Finite(angle) || !Finite(thickness)) return;
  angle = tess::ClampAngle(angle);
  startAngle = tess::ClampAngle(startAngle);
  const std::int32_t n = tess::CircleQuality(radius + thickness);
  const Room room = allocate(2 * n, 6 * (n - 1));
  if (!room.vertices) return;
  tess::WriteArc(room.vertices, room.indices, room.base, centre, radius, startAngle, angle, thickness, n, c);
  commit(2 * n, 6 * (n - 1), DrawKind::Shape);
}

void CGLSprite::drawEllipse(const Float2& centre, float radiusX, float radiusY, Color c) {
  if (!Finite(centre) || !Finite(radiusX) || !Finite(radiusY)) return;
  const std::int32_t n = tess::FanSegments(std::max(std::fabs(radiusX), std::fabs(radiusY)));
  const Room room = allocate(n + 1, 3 * n);
  if (!room.vertices) return;
  tess::WriteFan(room.vertices, room.indices, room.base, centre, radiusX, radiusY, n, c);
  commit(n + 1, 3 * n, DrawKind::Shape);
}

void CGLSprite::drawEllipseFrame(const Float2& centre, float radiusX, float radiusY, float thickness, Color c) {
  if (!Finite(centre) || !Finite(radiusX) || !Finite(radiusY) || !Finite(thickness)) return;
  const std::int32_t n =
      tess::CircleQuality(std::max(std::fabs(radiusX + thickness), std::fabs(radiusY + thickness)));
  const Room room = allocate(2 * n, 6 * n);
  if (!room.vertices) return;
  tess::WriteRing(room.vertices, room.indices, room.base, centre, radiusX, radiusY, thickness, n, c);
  commit(2 * n, 6 * n, DrawKind::Shape);
}

void CGLSprite::drawLine(const Float2& from, const Float2& to, float thickness, Color cFrom, Color cTo) {
  if (!Finite(from) || !Finite(to) || !Finite(thickness)) return;
  const Room room = allocate(4, 6);
  if (!room.vertices) return;
  if (!tess::WriteLine(room.vertices, room.indices, room.base, from, to, thickness, cFrom, cTo)) return;
  commit(4, 6, DrawKind::Shape);
}

void CGLSprite::drawLineString(const Vec2* points, std::size_t count, std::optional<Float2> offset,
                               float thickness, Color c, bool closed) {
  if (!Finite(thickness) || (offset && !Finite(*offset))) return;
  tess::LineStringPath(points, count, closed, m_pathScratch, m_pathPoints);
  const std::size_t m = m_pathPoints.size();
  if (m < 2) return;
  const std::size_t v = 2 * m;
  const std::size_t i = 6 * (closed ? m : m - 1);
  const Room room = allocate(static_cast<std::uint32_t>(std::min<std::size_t>(v, 0xFFFFFFFF)),
                             static_cast<std::uint32_t>(std::min<std::size_t>(i, 0xFFFFFFFF)));
  if (!room.vertices) return;
  tess::WriteLineString(room.vertices, room.indices, room.base, m_pathPoints, offset.value_or(Float2()),
                        thickness, c, closed);
  commit(static_cast<std::uint32_t>(v), static_cast<std::uint32_t>(i), DrawKind::Shape);
}

std::unique_ptr<IVoxilSprite> CreateSprite() { return std::make_unique<CGLSprite>(); }

}  // namespace vxl
