// The 2D renderer's recording side: shapes become vertices and indices in the open batch at
// once, state changes and draws become commands carrying what they set. Nothing here touches
// the device or the engine.
#include "graphics/SpriteRecorder.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>

#include "graphics/Tessellation.hpp"
#include "vxl/Log.hpp"

namespace vxl {
namespace {

// The curve and line draws below return at once when any coordinate, radius, angle or thickness is
// NaN or infinite, so no segment count is computed from such a value.
bool Finite(float v) { return std::isfinite(v); }
bool Finite(const Float2& p) { return Finite(p.x) && Finite(p.y); }

// Sets only position and colour; the texture coordinate stays as a default-constructed
// SpriteVertex has it.
SpriteVertex Vertex(float x, float y, Color c) {
  SpriteVertex v;
  v.position = {x, y};
  v.color = c;
  return v;
}

}  // namespace

void BatchQueue::close(std::vector<SpriteVertex>& vertices, std::vector<std::uint16_t>& indices,
                       std::uint32_t vertexCount, std::uint32_t indexCount, std::uint32_t vertexCapacity,
                       std::uint32_t indexCapacity) {
  // reset() only zeroes the count, so slots from earlier frames are reused and a Batch is added
  // only past them; e.g. after a three-batch frame, the next frame's first close reuses
  // m_batches[0].
  if (m_batches.size() <= m_count) m_batches.emplace_back();
  Batch& batch = m_batches[m_count++];
  // The staging arrays change places with the batch's: the geometry is kept without a copy,
  // and the batch's old arrays (of full size once used) become the new staging arrays.
  batch.vertices.resize(vertexCapacity);
  // Grown before the swap so the staging arrays come back at full size: the writers fill them
  // through raw pointers up to the batch limits.
  batch.indices.resize(indexCapacity);
  std::swap(batch.vertices, vertices);
  std::swap(batch.indices, indices);
  batch.vertexCount = vertexCount;
  batch.indexCount = indexCount;
}

void BatchQueue::reset() {
  m_recentPeak = std::max(m_recentPeak, m_count);
  m_count = 0;
  if (++m_frames < kTrimFrames) return;
  // A busy moment's batches (about 0.6 MB each) are not kept for a game that has calmed down.
  if (m_batches.size() > m_recentPeak) {
    // E.g. a run whose busiest frame closed 2 batches cuts a queue still holding 10 from an
    // earlier burst down to its first 2.
    m_batches.resize(m_recentPeak);
    m_batches.shrink_to_fit();
  }
  m_recentPeak = 0;
  m_frames = 0;
}

// The staging arrays are full size from the start because every write into them is by pointer;
// startFrame() records the initial state for the first frame.
SpriteRecorder::SpriteRecorder() : m_vertices(kMaxBatchVertices), m_indices(kMaxBatchIndices) {
  m_commands.reserve(kCommandReserve);
  startFrame();
}

// ---- Recording ----

// A draw that cannot join the last command (commit() merges those): the pipeline its kind
// needs, then a command of its own.
void SpriteRecorder::recordDraw(DrawKind kind, std::uint32_t indexCount) {
  m_lastKind = kind;
  const Pipeline pipeline = PipelineFor(kind, m_stencilMode);
  if (pipeline != m_pipeline) {
    m_pipeline = pipeline;
    record(SpriteCommand::Pipeline, static_cast<std::uint32_t>(pipeline));
  }
  record(SpriteCommand::Draw, indexCount);
  // Set after the Draw because record() clears it: only a commit with no command in between may
  // lengthen this Draw.
  m_merging = true;
}

void SpriteRecorder::closeBatch(bool full) {
  m_closed.close(m_vertices, m_indices, m_vertexCount, m_indexCount, kMaxBatchVertices, kMaxBatchIndices);
  m_vertexCount = 0;
  m_indexCount = 0;
  // Only for a batch that ran out of room mid-frame: NextBatch names the batch now being filled
  // (after the first close the size is 1, following startFrame()'s NextBatch 0) and stops merging,
  // as indices are local to a batch.
  if (full) record(SpriteCommand::NextBatch, static_cast<std::uint32_t>(m_closed.size()));
}

SpriteRecorder::Room SpriteRecorder::allocate(std::uint32_t v, std::uint32_t i) {
  // Such a shape fits no batch, so nothing is closed and the empty Room tells the caller to drop
  // it.
  if (v > kMaxBatchVertices || i > kMaxBatchIndices) {
    // Larger than a whole batch: it could only be written past the staging arrays.
    Log(LogLevel::Warning, "CGLSprite: 1 回の描画が大きすぎるため描画しません。 (頂点 " + std::to_string(v) +
                               ", インデックス " + std::to_string(i) + ")");
    return {};
  }
  // Counts advance only in commit(), so a Room a caller abandons is written over by the next draw.
  // E.g. 16380 vertices open and v = 8 close the batch and give room at base 0.
  if (m_vertexCount + v > kMaxBatchVertices || m_indexCount + i > kMaxBatchIndices) closeBatch(true);
  return {m_vertices.data() + m_vertexCount, m_indices.data() + m_indexCount,
          static_cast<std::uint16_t>(m_vertexCount)};
}

// The state carries over into a new frame by being recorded again first.
void SpriteRecorder::startFrame() {
  // With the previous commands gone, the first draw records its pipeline again and the first use
  // of each slot binds its texture again, even for an unchanged id.
  m_commands.clear();
  m_pipeline = Pipeline::None;
  m_lastKind = DrawKind::None;
  m_merging = false;
  m_textureRecorded[0] = m_textureRecorded[1] = false;
  m_stencilMode = m_stencil.useStencilShaders && m_stencil.stencilEnable;
  record(SpriteCommand::NextBatch, 0);
  record(SpriteCommand::Transform, 0, m_transform);
  record(SpriteCommand::Pipeline, 0);
  record(SpriteCommand::Blend, 0, m_blend);
  for (std::uint32_t slot = 0; slot < 2; ++slot) record(SpriteCommand::Sampler, slot, m_sampler[slot]);
  record(SpriteCommand::Stencil, 0, m_stencil);
  record(SpriteCommand::StencilValue, m_stencilValue);
}

SpriteFrame SpriteRecorder::finishFrame() {
  // No NextBatch, since none follows; the open batch joins the queue even when empty. The frame
  // refers to the recorder's own lists, so it holds only until endFrame().
  closeBatch(false);
  return {m_commands, m_closed};
}

void SpriteRecorder::endFrame() {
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
  startFrame();
}

std::size_t SpriteRecorder::queuedTextureCount() const {
  return static_cast<std::size_t>(std::count_if(m_commands.begin(), m_commands.end(), [](const SpriteCommand& c) {
    return c.kind == CommandKind::Texture;
  }));
}

// Any texture bound to either slot in this frame counts, found by scanning the whole list.
bool SpriteRecorder::samples(std::uint32_t textureId) const {
  return std::any_of(m_commands.begin(), m_commands.end(), [&](const SpriteCommand& c) {
    return c.kind == CommandKind::Texture && std::get<Texture>(c.payload).id() == textureId;
  });
}

// ---- State ----

void SpriteRecorder::setTransform(const SpriteTransform& t) {
  // An unchanged value records nothing, so repeated calls neither grow the list nor, by record()
  // clearing m_merging, split merged draws; the other setters do the same.
  if (t == m_transform) return;
  m_transform = t;
  record(SpriteCommand::Transform, 0, t);
}

void SpriteRecorder::setBlendState(const BlendState& state) {
  if (state == m_blend) return;
  m_blend = state;
  record(SpriteCommand::Blend, 0, state);
}

void SpriteRecorder::setSamplerState(std::uint32_t slot, const SamplerState& state) {
  if (slot > 1 || state == m_sampler[slot]) return;
  m_sampler[slot] = state;
  record(SpriteCommand::Sampler, slot, state);
}

void SpriteRecorder::setStencilState(const StencilState& state) {
  if (state == m_stencil) return;
  m_stencil = state;
  m_stencilMode = state.useStencilShaders && state.stencilEnable;
  record(SpriteCommand::Stencil, 0, state);
}

void SpriteRecorder::setStencilValue(std::uint8_t value) {
  if (value == m_stencilValue) return;
  m_stencilValue = value;
  record(SpriteCommand::StencilValue, value);
}

void SpriteRecorder::setTexture(std::uint32_t slot, const Texture& texture) {
  if (slot > 1) return;
  // Skipped only when that id is bound and already recorded this frame.
  if (texture.id() == m_textureId[slot] && m_textureRecorded[slot]) return;
  m_textureId[slot] = texture.id();
  m_textureRecorded[slot] = true;
  record(SpriteCommand::Texture, slot, texture);
}

void SpriteRecorder::pushState() {
  // One level only: a second pushState() overwrites the first save; textures are not saved.
  m_saved = Saved{m_transform, m_blend, {m_sampler[0], m_sampler[1]}, m_stencil, m_stencilValue};
}

void SpriteRecorder::popState() {
  // Each save is restored once, as the copy is taken and the slot emptied before the setters run;
  // they record only what differs.
  if (!m_saved) return;
  // Through the setters, so that the replay switches back too.
  const Saved saved = *m_saved;
  m_saved.reset();
  setTransform(saved.transform);
  setBlendState(saved.blend);
  setSamplerState(0, saved.sampler[0]);
  setSamplerState(1, saved.sampler[1]);
  setStencilState(saved.stencil);
  setStencilValue(saved.stencilValue);
}

// ---- Straight-edged shapes ----

void SpriteRecorder::drawTriangle(const Vec2& p0, const Vec2& p1, const Vec2& p2, Color c0, Color c1, Color c2) {
  const Room room = allocate(3, 3);
  if (!room.vertices) return;
  room.vertices[0] = Vertex(static_cast<float>(p0.x), static_cast<float>(p0.y), c0);
  room.vertices[1] = Vertex(static_cast<float>(p1.x), static_cast<float>(p1.y), c1);
  room.vertices[2] = Vertex(static_cast<float>(p2.x), static_cast<float>(p2.y), c2);
  for (std::uint16_t k = 0; k < 3; ++k) room.indices[k] = static_cast<std::uint16_t>(room.base + k);
  commit(3, 3, DrawKind::Shape);
}

void SpriteRecorder::drawRectFrame(const Float4& r, float t, Color c) {
  // Even vertices are outer corners pushed out by t, odd ones the rectangle's own corners; e.g. r
  // = (10, 10, 50, 30), t = 2 puts the outer ones from (8, 8) to (52, 32).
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
  // Two triangles per side, left, top, right, bottom, each joining two outer and two inner
  // corners, so the band lies wholly outside the rectangle.
  static constexpr std::uint16_t kOrder[24] = {0, 1, 2, 3, 2, 1, 0, 4, 1, 5, 1, 4,
                                               5, 4, 7, 6, 7, 4, 3, 7, 2, 6, 2, 7};
  for (int k = 0; k < 24; ++k) room.indices[k] = static_cast<std::uint16_t>(room.base + kOrder[k]);
  commit(8, 24, DrawKind::Shape);
}

void SpriteRecorder::drawMesh(const Texture* texture, std::span<const SpriteVertex> vertices,
                         std::span<const std::uint16_t> indices, std::optional<Float2> offset,
                         std::optional<Color> color) {
  if (indices.empty()) return;
  if (indices.size() % 3 != 0) {
    Log(LogLevel::Warning, "CGLSprite::drawMesh: インデックスの数が 3 の倍数ではないため描画しません。");
    return;
  }
  // Every index is checked before anything is written or bound, so a rejected mesh leaves the
  // batch and commands as they were.
  for (std::uint16_t i : indices) {
    if (i >= vertices.size()) {
      // An index past the mesh's own vertices would read another shape's, or garbage.
      Log(LogLevel::Warning, "CGLSprite::drawMesh: インデックスが頂点の数を超えているため描画しません。");
      return;
    }
  }
  auto place = [&](SpriteVertex vertex) {
    if (offset) {
      vertex.position.x += offset->x;
      vertex.position.y += offset->y;
    }
    if (color) vertex.color = *color;
    return vertex;
  };
  // The texture's command is recorded before the Draw that uses it; without a texture the mesh is
  // a plain shape.
  const DrawKind kind = texture ? useTexture(*texture) : DrawKind::Shape;
  // Indices are 16-bit, so a mesh never uses more vertices than they can name.
  const std::size_t used = std::min<std::size_t>(vertices.size(), 0x10000);
  // E.g. 20000 vertices exceed the 16384 of a batch: the mesh is made whole in m_pieceVertices,
  // offset and colour applied, and split by drawInPieces.
  if (used > kMaxBatchVertices || indices.size() > kMaxBatchIndices) {
    m_pieceVertices.resize(used);
    for (std::size_t k = 0; k < used; ++k) m_pieceVertices[k] = place(vertices[k]);
    drawInPieces(m_pieceVertices, indices, kind);
    return;
  }
  const auto v = static_cast<std::uint32_t>(used);
  const auto n = static_cast<std::uint32_t>(indices.size());
  const Room room = allocate(v, n);
  if (!room.vertices) return;
  for (std::uint32_t k = 0; k < v; ++k) room.vertices[k] = place(vertices[k]);
  for (std::uint32_t k = 0; k < n; ++k) room.indices[k] = static_cast<std::uint16_t>(room.base + indices[k]);
  commit(v, n, kind);
}

// A shape larger than a batch goes in pieces, a batch each: every piece takes the triangles that
// fit with the vertices they use, so the shape looks as it would drawn whole.
void SpriteRecorder::drawInPieces(std::span<const SpriteVertex> vertices, std::span<const std::uint16_t> indices,
                                  DrawKind kind) {
  constexpr std::int32_t kNotInPiece = -1;
  // Each of the shape's vertices maps to its place in the open batch, or -1 while this piece has
  // not taken it.
  m_pieceSlot.assign(vertices.size(), kNotInPiece);
  std::vector<std::uint16_t> inPiece;  // the shape's vertices this piece has taken
  std::size_t next = 0;
  while (next + 3 <= indices.size()) {
    // Closes when not even a triangle of three new vertices fits; after the first piece this
    // always closes, as the triangle that ended the last pass did not fit.
    if (m_vertexCount + 3 > kMaxBatchVertices || m_indexCount + 3 > kMaxBatchIndices) closeBatch(true);
    std::uint32_t v = 0, n = 0;
    for (; next + 3 <= indices.size(); next += 3) {
      std::uint32_t fresh = 0;
      for (std::size_t k = 0; k < 3; ++k) fresh += m_pieceSlot[indices[next + k]] == kNotInPiece ? 1 : 0;
      if (m_vertexCount + v + fresh > kMaxBatchVertices || m_indexCount + n + 3 > kMaxBatchIndices) break;
      for (std::size_t k = 0; k < 3; ++k) {
        const std::uint16_t i = indices[next + k];
        if (m_pieceSlot[i] == kNotInPiece) {
          // An absolute place in the open batch, so indices need no base: with 100 vertices open,
          // a first triangle's new vertices land at 100, 101, 102.
          m_pieceSlot[i] = static_cast<std::int32_t>(m_vertexCount + v);
          m_vertices[m_vertexCount + v++] = vertices[i];
          inPiece.push_back(i);
        }
        m_indices[m_indexCount + n++] = static_cast<std::uint16_t>(m_pieceSlot[i]);
      }
    }
    commit(v, n, kind);
    // Only the slots this piece took are cleared; a vertex shared with the next piece is copied
    // again into the next batch.
    for (std::uint16_t i : inPiece) m_pieceSlot[i] = kNotInPiece;
    inPiece.clear();
  }
}

// ---- Curves and lines ----

void SpriteRecorder::drawCircle(const Float2& centre, float radius, Color c) {
  if (!Finite(centre) || !Finite(radius)) return;
  // Any radius up to 32, zero and negative included, takes one square of the circle texture in
  // slot 0; e.g. radius 10 at (100, 100) covers (90, 90, 110, 110).
  if (radius <= kTexturedCircleRadius) {
    drawTexturedRect(m_circle, {centre.x - radius, centre.y - radius, centre.x + radius, centre.y + radius},
                     {0.0f, 0.0f, 1.0f, 1.0f}, c);
    return;
  }
  // n + 1 vertices and n triangles: e.g. n = 64 gives 65 vertices and 192 indices.
  const std::int32_t n = tess::FanSegments(radius);
  const auto v = static_cast<std::uint32_t>(n + 1);
  const auto i = static_cast<std::uint32_t>(3 * n);
  const Room room = allocate(v, i);
  if (!room.vertices) return;
  tess::WriteFan(room.vertices, room.indices, room.base, centre, radius, radius, n, c);
  commit(v, i, DrawKind::Shape);
}

void SpriteRecorder::drawCircleFrame(const Float2& centre, float innerRadius, float thickness, Color c) {
  if (!Finite(centre) || !Finite(innerRadius) || !Finite(thickness)) return;
  // Quality follows the outer radius; 2n vertices and 6n indices make n segments, the last closing
  // the ring.
  const std::int32_t n = tess::CircleQuality(innerRadius + thickness);
  const Room room = allocate(2 * n, 6 * n);
  if (!room.vertices) return;
  tess::WriteRing(room.vertices, room.indices, room.base, centre, innerRadius, innerRadius, thickness, n, c);
  commit(2 * n, 6 * n, DrawKind::Shape);
}

void SpriteRecorder::drawCirclePie(const Float2& centre, float radius, float startAngle, float angle, Color c) {
  if (!Finite(centre) || !Finite(radius) || !Finite(startAngle) || !Finite(angle)) return;
  angle = tess::ClampAngle(angle);
  if (angle == 0.0f) return;
  startAngle = tess::ClampAngle(startAngle);
  const std::int32_t n = tess::PieSegments(radius, angle);
  // n + 1 vertices and n − 1 triangles: e.g. n = 10 gives 11 vertices and 27 indices.
  const Room room = allocate(n + 1, 3 * (n - 1));
  if (!room.vertices) return;
  tess::WritePie(room.vertices, room.indices, room.base, centre, radius, startAngle, angle, n, c);
  commit(n + 1, 3 * (n - 1), DrawKind::Shape);
}

void SpriteRecorder::drawCircleArc(const Float2& centre, float radius, float startAngle, float angle, float thickness,
                              Color c) {
  if (!Finite(centre) || !Finite(radius) || !Finite(startAngle) || !Finite(angle) || !Finite(thickness)) return;
  angle = tess::ClampAngle(angle);
  startAngle = tess::ClampAngle(startAngle);
  const std::int32_t n = tess::CircleQuality(radius + thickness);
  // Unlike the ring, 2n vertices carry only n − 1 segments, leaving the ends open: n = 32 gives 64
  // vertices and 186 indices.
  const Room room = allocate(2 * n, 6 * (n - 1));
  if (!room.vertices) return;
  tess::WriteArc(room.vertices, room.indices, room.base, centre, radius, startAngle, angle, thickness, n, c);
  commit(2 * n, 6 * (n - 1), DrawKind::Shape);
}

void SpriteRecorder::drawEllipse(const Float2& centre, float radiusX, float radiusY, Color c) {
  if (!Finite(centre) || !Finite(radiusX) || !Finite(radiusY)) return;
  // The larger absolute radius sets the segment count: radii 100 and −40 use FanSegments(100).
  const std::int32_t n = tess::FanSegments(std::max(std::fabs(radiusX), std::fabs(radiusY)));
  const Room room = allocate(n + 1, 3 * n);
  if (!room.vertices) return;
  tess::WriteFan(room.vertices, room.indices, room.base, centre, radiusX, radiusY, n, c);
  commit(n + 1, 3 * n, DrawKind::Shape);
}

void SpriteRecorder::drawEllipseFrame(const Float2& centre, float radiusX, float radiusY, float thickness, Color c) {
  if (!Finite(centre) || !Finite(radiusX) || !Finite(radiusY) || !Finite(thickness)) return;
  const std::int32_t n =
      tess::CircleQuality(std::max(std::fabs(radiusX + thickness), std::fabs(radiusY + thickness)));
  const Room room = allocate(2 * n, 6 * n);
  if (!room.vertices) return;
  tess::WriteRing(room.vertices, room.indices, room.base, centre, radiusX, radiusY, thickness, n, c);
  commit(2 * n, 6 * n, DrawKind::Shape);
}

void SpriteRecorder::drawLine(const Float2& from, const Float2& to, float thickness, Color cFrom, Color cTo) {
  if (!Finite(from) || !Finite(to) || !Finite(thickness)) return;
  const Room room = allocate(4, 6);
  if (!room.vertices) return;
  // If WriteLine refuses the line nothing is committed, and the room is reused by the next draw.
  if (!tess::WriteLine(room.vertices, room.indices, room.base, from, to, thickness, cFrom, cTo)) return;
  commit(4, 6, DrawKind::Shape);
}

void SpriteRecorder::drawLineString(const Vec2* points, std::size_t count, std::optional<Float2> offset,
                               float thickness, Color c, bool closed) {
  if (!Finite(thickness) || (offset && !Finite(*offset))) return;
  tess::LineStringPath(points, count, closed, m_pathScratch, m_pathPoints);
  const std::size_t m = m_pathPoints.size();
  if (m < 2) return;
  const std::size_t v = 2 * m;
  // Two vertices per point, six indices per segment, one more segment when closed: 5 points closed
  // give 10 vertices and 30 indices.
  const std::size_t i = 6 * (closed ? m : m - 1);
  if (v > kMaxBatchVertices || i > kMaxBatchIndices) {
    // E.g. 10000 points give 20000 vertices, drawn in pieces; 40000 give 80000 and are dropped.
    if (v > 0x10000) {
      // Past what 16-bit indices can name even in pieces.
      Log(LogLevel::Warning, "CGLSprite: 1 回の描画が大きすぎるため描画しません。 (頂点 " + std::to_string(v) +
                                 ", インデックス " + std::to_string(i) + ")");
      return;
    }
    // Written whole, then drawn in pieces: the joins are those of the whole line.
    m_pieceVertices.resize(v);
    m_pieceIndices.resize(i);
    // Written at base 0 so the indices name m_pieceVertices; drawInPieces moves them into each
    // batch.
    tess::WriteLineString(m_pieceVertices.data(), m_pieceIndices.data(), 0, m_pathPoints, offset.value_or(Float2()),
                          thickness, c, closed);
    drawInPieces(m_pieceVertices, m_pieceIndices, DrawKind::Shape);
    return;
  }
  const Room room = allocate(static_cast<std::uint32_t>(v), static_cast<std::uint32_t>(i));
  if (!room.vertices) return;
  tess::WriteLineString(room.vertices, room.indices, room.base, m_pathPoints, offset.value_or(Float2()),
                        thickness, c, closed);
  commit(static_cast<std::uint32_t>(v), static_cast<std::uint32_t>(i), DrawKind::Shape);
}

}  // namespace vxl
