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

struct PipelineShaders {
  const char* vertex;
  const char* pixel;
};

// Pipelines 1..5; 0 binds nothing.
constexpr PipelineShaders kPipelines[6] = {
    {nullptr, nullptr},         {"Shape", "Shape"}, {"Sprite", "Sprite"},
    {"ShapeStencil", "ShapeStencil"}, {"SpriteStencil", "SpriteStencil"}, {"Sprite", "Font"},
};

// Pipeline by draw kind, without and with the stencil mode.
constexpr std::uint32_t kPipelineOf[4][2] = {{0, 0}, {1, 3}, {2, 4}, {5, 4}};

bool Finite(float v) { return std::isfinite(v); }
bool Finite(const Float2& p) { return Finite(p.x) && Finite(p.y); }

SpriteVertex Vertex(float x, float y, Color c) {
  SpriteVertex v;
  v.position = {x, y};
  v.color = c;
  return v;
}

}  // namespace

CGLSprite::CGLSprite()
    : m_vertices(kMaxBatchVertices), m_indices(kMaxBatchIndices) {
  m_commands.reserve(1024);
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

void CGLSprite::record(std::uint32_t kind, std::uint32_t value) {
  m_commands.push_back({kind, value});
  m_merging = false;
}

std::uint32_t CGLSprite::pipelineFor(std::uint32_t kind) const { return kPipelineOf[kind & 3][m_stencilMode ? 1 : 0]; }

void CGLSprite::recordDraw(std::uint32_t kind, std::uint32_t indexCount) {
  if (kind != m_lastKind) {
    m_lastKind = kind;
    m_merging = false;
  }
  if (m_merging) {
    m_commands.back().value += indexCount;
    return;
  }
  const std::uint32_t pipeline = pipelineFor(kind);
  if (pipeline != m_pipeline) {
    m_pipeline = pipeline;
    record(SpriteCommand::Pipeline, pipeline);
  }
  record(SpriteCommand::Draw, indexCount);
  m_merging = true;
}

void CGLSprite::closeBatch(bool full) {
  if (m_closed.size() <= m_closedCount) m_closed.emplace_back();
  Batch& batch = m_closed[m_closedCount++];
  // The staging arrays change places with the batch's: the geometry is kept without a copy,
  // and the batch's old arrays (of full size once used) become the new staging arrays.
  batch.vertices.resize(kMaxBatchVertices);
  batch.indices.resize(kMaxBatchIndices);
  std::swap(batch.vertices, m_vertices);
  std::swap(batch.indices, m_indices);
  batch.vertexCount = m_vertexCount;
  batch.indexCount = m_indexCount;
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

void CGLSprite::commit(std::uint32_t v, std::uint32_t i, std::uint32_t kind) {
  m_vertexCount += v;
  m_indexCount += i;
  recordDraw(kind, i);
}

void CGLSprite::resetRecorder() {
  m_commands.clear();
  m_transformQueue.clear();
  m_blendQueue.clear();
  m_samplerQueue[0].clear();
  m_samplerQueue[1].clear();
  m_stencilQueue.clear();
  m_textureQueue[0].clear();
  m_textureQueue[1].clear();
  m_pipeline = 0;
  m_lastKind = DrawKind::None;
  m_merging = false;
  m_stencilMode = m_stencil.useStencilShaders && m_stencil.stencilEnable;
  // The state carries over into the next frame by being recorded again first.
  record(SpriteCommand::NextBatch, 0);
  m_transformQueue.push_back(m_transform);
  record(SpriteCommand::Transform, 0);
  record(SpriteCommand::Pipeline, 0);
  m_blendQueue.push_back(m_blend);
  record(SpriteCommand::Blend, 0);
  for (std::uint32_t slot = 0; slot < 2; ++slot) {
    m_samplerQueue[slot].push_back(m_sampler[slot]);
    record(SpriteCommand::Sampler, slot);
  }
  m_stencilQueue.push_back(m_stencil);
  record(SpriteCommand::Stencil, 0);
  record(SpriteCommand::StencilValue, m_stencilValue);
}

// ---- State ----

void CGLSprite::setTransform(const Vec2& scale, const Vec2& translation) {
  const SpriteTransform t{static_cast<float>(scale.x), static_cast<float>(scale.y),
                          static_cast<float>(translation.x), static_cast<float>(translation.y)};
  if (t == m_transform && !m_transformQueue.empty()) return;
  m_transform = t;
  m_transformQueue.push_back(t);
  record(SpriteCommand::Transform, 0);
}

void CGLSprite::setBlendState(const BlendState& state) {
  if (state == m_blend && !m_blendQueue.empty()) return;
  m_blend = state;
  m_blendQueue.push_back(state);
  record(SpriteCommand::Blend, 0);
}

void CGLSprite::setSamplerState(std::uint32_t slot, const SamplerState& state) {
  if (slot > 1) return;
  if (state == m_sampler[slot] && !m_samplerQueue[slot].empty()) return;
  m_sampler[slot] = state;
  m_samplerQueue[slot].push_back(state);
  record(SpriteCommand::Sampler, slot);
}

void CGLSprite::setStencilState(const StencilState& state) {
  if (state == m_stencil && !m_stencilQueue.empty()) return;
  m_stencil = state;
  m_stencilMode = state.useStencilShaders && state.stencilEnable;
  m_stencilQueue.push_back(state);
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
  m_textureQueue[slot].push_back(texture);  // holds the texture until the replay has bound it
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
                                 Color c0, Color c1, Color c2, Color c3, const Float4* uv, std::uint32_t kind) {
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
  // Two triangles over the corners top-left, top-right, bottom-left, bottom-right.
  const auto base = static_cast<std::uint16_t>(m_vertexCount);
  idx[0] = base;
  idx[1] = static_cast<std::uint16_t>(base + 1);
  idx[2] = static_cast<std::uint16_t>(base + 2);
  idx[3] = static_cast<std::uint16_t>(base + 2);
  idx[4] = static_cast<std::uint16_t>(base + 1);
  idx[5] = static_cast<std::uint16_t>(base + 3);
  m_vertexCount += 4;
  m_indexCount += 6;
  if (m_merging && m_lastKind == kind) {
    m_commands.back().value += 6;
    return;
  }
  recordDraw(kind, 6);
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

std::uint32_t CGLSprite::kindOf(const Texture& texture) const {
  return texture.format() == TextureFormat::A8 ? DrawKind::Font : DrawKind::Sprite;
}

inline std::uint32_t CGLSprite::useTexture(const Texture& texture) {
  // A texture's format never changes, so the kind of the bound one is remembered.
  if (texture.id() != m_textureId[0] || m_textureQueue[0].empty()) [[unlikely]] {
    setTexture(0, texture);
    m_textureKind = kindOf(texture);
  }
  return m_textureKind;
}

void CGLSprite::drawTexturedRect(const Texture& texture, const Float4& r, const Float4& uv, Color c) {
  const std::uint32_t kind = useTexture(texture);
  writeQuad({r.left, r.top}, {r.right, r.top}, {r.left, r.bottom}, {r.right, r.bottom}, c, c, c, c, &uv, kind);
}

void CGLSprite::drawTexturedQuad(const Texture& texture, const Float2& p0, const Float2& p1, const Float2& p2,
                                 const Float2& p3, const Float4& uv, Color c) {
  const std::uint32_t kind = useTexture(texture);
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
  const std::uint32_t kind = texture ? useTexture(*texture) : DrawKind::Shape;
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

// ---- Replay ----

bool CGLSprite::upload(const Batch& batch, std::int32_t& baseVertex, std::uint32_t& startIndex) {
  const std::uint32_t indexCount = batch.indexCount;
  const std::uint32_t vertexCount = batch.vertexCount;
  if (vertexCount == 0) return true;
  if (indexCount > 0) {
    const bool wrap = m_indexCursor + indexCount > kRingIndices;
    if (wrap) m_indexCursor = 0;
    void* p = m_gpu->mapBuffer(m_indexBuffer, m_indexCursor * sizeof(std::uint16_t),
                               indexCount * sizeof(std::uint16_t), wrap);
    if (!p) return false;
    std::memcpy(p, batch.indices.data(), indexCount * sizeof(std::uint16_t));
    if (!m_gpu->unmapBuffer(m_indexBuffer)) return false;
    m_indexCursor += indexCount;
  }
  const bool wrap = m_vertexCursor + vertexCount > kRingVertices;
  if (wrap) m_vertexCursor = 0;
  void* p = m_gpu->mapBuffer(m_vertexBuffer, m_vertexCursor * sizeof(SpriteVertex),
                             vertexCount * sizeof(SpriteVertex), wrap);
  if (!p) return false;
  std::memcpy(p, batch.vertices.data(), vertexCount * sizeof(SpriteVertex));
  if (!m_gpu->unmapBuffer(m_vertexBuffer)) return false;
  m_vertexCursor += vertexCount;
  baseVertex = static_cast<std::int32_t>(m_vertexCursor - vertexCount);
  startIndex = m_indexCursor - indexCount;
  return true;
}

void CGLSprite::bindPipeline(std::uint32_t pipeline) {
  if (pipeline == 0 || pipeline > 5) return;
  if (IVoxilShader* shader = VoxilEngine::GetShader())
    shader->setPipeline(kPipelines[pipeline].vertex, kPipelines[pipeline].pixel);
}

void CGLSprite::writeTransform(const SpriteTransform& t) {
  IVoxilGraphics* graphics = VoxilEngine::GetGraphics();
  const Point size = graphics ? graphics->getRenderTargetSize() : Point(1, 1);
  const float w = size.x > 0 ? static_cast<float>(size.x) : 1.0f;
  const float h = size.y > 0 ? static_cast<float>(size.y) : 1.0f;
  const float constants[4] = {t.sx * 2.0f / w, t.sy * -2.0f / h, t.tx * 2.0f / w - 1.0f, t.ty * -2.0f / h + 1.0f};
  m_constants.write(*m_gpu, constants, sizeof(constants));
  if (IVoxilShader* shader = VoxilEngine::GetShader()) shader->setConstantBuffer(m_constants);
}

bool CGLSprite::render() {
  if (!m_gpu) {
    // Nothing to draw on: the recording is dropped so that the next frame starts clean.
    m_closedCount = 0;
    m_vertexCount = m_indexCount = 0;
    resetRecorder();
    return false;
  }
  closeBatch(false);
  IVoxilGraphics* graphics = VoxilEngine::GetGraphics();
  IVoxilTexture* textures = VoxilEngine::GetTexture();
  if (graphics) {
    graphics->setDepthState(DepthState{});
    graphics->setInputLayout("Sprite", m_vertexBuffer, m_indexBuffer);
  }
  std::size_t batch = 0, transform = 0, blend = 0, stencil = 0;
  std::size_t sampler[2] = {0, 0}, texture[2] = {0, 0};
  std::int32_t baseVertex = 0;
  std::uint32_t startIndex = 0;
  bool ok = true;
  for (const SpriteCommand& command : m_commands) {
    switch (command.kind) {
      case SpriteCommand::NextBatch:
        if (batch < m_closedCount && !upload(m_closed[batch++], baseVertex, startIndex)) ok = false;
        break;
      case SpriteCommand::Draw:
        m_gpu->drawIndexed(command.value, startIndex, baseVertex);
        startIndex += command.value;
        break;
      case SpriteCommand::Transform:
        if (transform < m_transformQueue.size()) writeTransform(m_transformQueue[transform++]);
        break;
      case SpriteCommand::Pipeline:
        bindPipeline(command.value);
        break;
      case SpriteCommand::Blend:
        if (graphics && blend < m_blendQueue.size()) graphics->setBlendState(m_blendQueue[blend++]);
        break;
      case SpriteCommand::Sampler: {
        const std::uint32_t slot = command.value & 1;
        if (graphics && sampler[slot] < m_samplerQueue[slot].size())
          graphics->setSamplerState(slot, m_samplerQueue[slot][sampler[slot]++]);
        break;
      }
      case SpriteCommand::Stencil:
        if (graphics && stencil < m_stencilQueue.size()) graphics->setStencilState(m_stencilQueue[stencil++]);
        break;
      case SpriteCommand::StencilValue:
        if (graphics) graphics->setStencilValue(static_cast<std::uint8_t>(command.value));
        break;
      case SpriteCommand::Texture: {
        const std::uint32_t slot = command.value & 1;
        if (textures && texture[slot] < m_textureQueue[slot].size())
          textures->bindPixelStage(static_cast<std::int32_t>(slot), m_textureQueue[slot][texture[slot]++].id());
        break;
      }
      default:
        break;
    }
    if (!ok) break;
  }
  if (!ok) Log(LogLevel::Fail, "CGLSprite::render() : バッファのマップに失敗しました。");
  // Also after a failure: the next frame starts from a clean recording.
  m_closedCount = 0;
  m_vertexCount = 0;
  m_indexCount = 0;
  resetRecorder();
  return ok;
}

std::unique_ptr<IVoxilSprite> CreateSprite() { return std::make_unique<CGLSprite>(); }

}  // namespace vxl
