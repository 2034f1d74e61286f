// The 2D renderer's replay: the frame's commands in call order, each batch uploaded into the
// device's ring buffers when its NextBatch command comes, each state taken from its command.
#include "graphics/BatchRenderer.hpp"

#include <cstring>

#include "graphics/Texture.hpp"

namespace vxl {
namespace {

// Returns the cached device object for a description, or creates one on a miss. A null handle from
// `create` is returned but not stored, so the next request for the same description tries to
// create it again.
template <class Key, class Handle, class Create>
Handle ObjectFor(std::map<Key, Handle>& objects, const Key& key, Create create) {
  auto it = objects.find(key);
  if (it != objects.end()) return it->second;
  const Handle handle = create();
  if (handle) objects.emplace(key, handle);
  return handle;
}

}  // namespace

// Without a device (init never ran), there is nothing to release.
BatchRenderer::~BatchRenderer() {
  if (!m_gpu) return;
  m_gpu->destroyBuffer(m_vertexBuffer);
  m_gpu->destroyBuffer(m_indexBuffer);
  m_gpu->destroyBuffer(m_constants.buffer);
}

// The device and sources are stored before anything is created, so ready() is true even when this
// returns false. Both ring cursors restart at 0.
bool BatchRenderer::init(platform::Gpu& gpu, const Sources& sources) {
  m_gpu = &gpu;
  m_sources = sources;
  // The vertex ring holds two of the largest batches the recorder makes; the index ring holds one.
  m_vertexBuffer = gpu.createBuffer(platform::BufferKind::Vertex, kRingVertices * sizeof(SpriteVertex));
  m_indexBuffer = gpu.createBuffer(platform::BufferKind::Index, kRingIndices * sizeof(std::uint16_t));
  m_vertexCursor = 0;
  m_indexCursor = 0;
  return m_vertexBuffer && m_indexBuffer && m_constants.create(gpu, 16, platform::ShaderStage::Vertex, 0);
}

// Copies one batch into the rings and reports where it landed. Each ring restarts at 0 when the
// batch would run past its end. For example, in a 1000-vertex ring with the cursor at 900, a
// 200-vertex batch gives 1100 > 1000. It is then copied to 0..199, the cursor becomes 200 and
// baseVertex is 0.
bool BatchRenderer::upload(const BatchQueue::Batch& batch, std::int32_t& baseVertex, std::uint32_t& startIndex) {
  const std::uint32_t indexCount = batch.indexCount;
  const std::uint32_t vertexCount = batch.vertexCount;
  // An empty batch leaves baseVertex and startIndex unchanged, so later draws keep the previous
  // batch's offsets.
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
  // Both offsets are taken from the advanced cursors. With no indices, startIndex is simply the
  // index cursor.
  baseVertex = static_cast<std::int32_t>(m_vertexCursor - vertexCount);
  startIndex = m_indexCursor - indexCount;
  return true;
}

// Maps pixels to clip space, with y flipped. For a 640-wide target and sx 1, tx 0: x 0 gives -1
// and x 640 gives +1. A size of 0 or less counts as 1, so there is no division by zero.
void BatchRenderer::writeTransform(const SpriteTransform& t, Point targetSize) {
  const float w = targetSize.x > 0 ? static_cast<float>(targetSize.x) : 1.0f;
  const float h = targetSize.y > 0 ? static_cast<float>(targetSize.y) : 1.0f;
  const float constants[4] = {t.sx * 2.0f / w, t.sy * -2.0f / h, t.tx * 2.0f / w - 1.0f, t.ty * -2.0f / h + 1.0f};
  m_constants.write(*m_gpu, constants, sizeof(constants));
  m_gpu->bindUniformBuffer(m_constants.slot, m_constants.buffer);
}

// Pipeline 0, ids at or beyond kPipelineCount, and a missing shader source leave the current
// program bound.
void BatchRenderer::bindPipeline(std::uint32_t pipeline) {
  if (!m_sources.shaders || pipeline == 0 || pipeline >= kPipelineCount) return;
  m_gpu->bindProgram(m_sources.shaders->pipelineProgram(static_cast<Pipeline>(pipeline)));
}

void BatchRenderer::bindTexture(std::uint32_t slot, const Texture& texture) {
  if (!m_sources.textures) return;
  m_gpu->bindTexture(platform::ShaderStage::Pixel, static_cast<std::int32_t>(slot),
                     m_sources.textures->deviceTexture(texture.id()));
}

// Depth is reset to its default and the layout is bound before the commands run. Each NextBatch
// resets the offsets, and each Draw moves startIndex past the indices it used. Consecutive draws
// therefore consume consecutive index ranges of the same batch. The first failed upload ends the
// replay.
bool BatchRenderer::render(const SpriteFrame& frame, Point targetSize) {
  if (!m_gpu) return false;
  bindDepth(DepthState{});
  bindLayout(m_sources.layout, m_vertexBuffer, m_indexBuffer);
  std::int32_t baseVertex = 0;
  std::uint32_t startIndex = 0;
  for (const SpriteCommand& command : frame.commands) {
    switch (command.kind) {
      case CommandKind::NextBatch:
        // A null batch is skipped and keeps the offsets of the batch before it.
        if (const BatchQueue::Batch* batch = frame.batches.at(command.value);
            batch && !upload(*batch, baseVertex, startIndex))
          return false;
        break;
      case CommandKind::Draw:
        m_gpu->drawIndexed(command.value, startIndex, baseVertex);
        startIndex += command.value;
        break;
      case CommandKind::Transform:
        writeTransform(std::get<SpriteTransform>(command.payload), targetSize);
        break;
      case CommandKind::Pipeline:
        bindPipeline(command.value);
        break;
      case CommandKind::Blend:
        bindBlend(std::get<BlendState>(command.payload));
        break;
      case CommandKind::Sampler:
        // `& 1` limits the slot to the two slots tracked per stage.
        bindSampler(platform::ShaderStage::Pixel, command.value & 1, std::get<SamplerState>(command.payload));
        break;
      case CommandKind::Stencil:
        bindStencil(std::get<StencilState>(command.payload));
        break;
      case CommandKind::StencilValue:
        bindStencilValue(static_cast<std::uint8_t>(command.value));
        break;
      case CommandKind::Texture:
        bindTexture(command.value & 1, std::get<Texture>(command.payload));
        break;
    }
  }
  return true;
}

// ---- Device states ----

void BatchRenderer::bindBlend(const BlendState& state) {
  // The state is recorded only once a handle exists. After a failed create, the next call with the
  // same state tries again instead of being skipped.
  if (!m_gpu || (m_blend && *m_blend == state)) return;
  const platform::BlendHandle handle =
      ObjectFor(m_blendObjects, state, [&] { return m_gpu->createBlendState(state); });
  if (!handle) return;
  m_blend = state;
  m_gpu->bindBlendState(handle);
}

// One device object is kept per depth and stencil pair. The stencil reference value is given at
// bind time and is not part of the key. Callers have already checked for a device.
void BatchRenderer::bindDepthStencil() {
  const auto key = std::make_pair(m_depth, m_stencil);
  const platform::DepthStencilHandle handle = ObjectFor(
      m_depthStencilObjects, key, [&] { return m_gpu->createDepthStencilState(m_depth, m_stencil); });
  if (!handle) return;
  // The flag is set only after a successful bind. Until then, the equality checks in the three
  // setters never skip a call.
  m_gpu->bindDepthStencilState(handle, m_stencilValue);
  m_depthStencilBound = true;
}

// The member is set before the shared bind, because the key is built from the members.
void BatchRenderer::bindDepth(const DepthState& state) {
  if (!m_gpu || (m_depthStencilBound && state == m_depth)) return;
  m_depth = state;
  bindDepthStencil();
}

void BatchRenderer::bindStencil(const StencilState& state) {
  if (!m_gpu || (m_depthStencilBound && state == m_stencil)) return;
  m_stencil = state;
  bindDepthStencil();
}

void BatchRenderer::bindStencilValue(std::uint8_t value) {
  if (!m_gpu || (m_depthStencilBound && value == m_stencilValue)) return;
  m_stencilValue = value;
  bindDepthStencil();
}

// Row 0 is for the vertex stage and row 1 for any other stage. Slots above 1 are ignored.
void BatchRenderer::bindSampler(platform::ShaderStage stage, std::uint32_t slot, const SamplerState& state) {
  const int s = stage == platform::ShaderStage::Vertex ? 0 : 1;
  if (!m_gpu || slot > 1 || (m_samplers[s][slot] && *m_samplers[s][slot] == state)) return;
  const platform::SamplerHandle handle =
      ObjectFor(m_samplerObjects, state, [&] { return m_gpu->createSamplerState(state); });
  if (!handle) return;
  m_samplers[s][slot] = state;
  m_gpu->bindSamplerState(stage, static_cast<std::int32_t>(slot), handle);
}

// Rebinds only when the layout or either buffer changed. render calls this each frame, so after
// the first frame it usually does nothing.
void BatchRenderer::bindLayout(platform::LayoutHandle layout, platform::BufferHandle vertexBuffer,
                               platform::BufferHandle indexBuffer) {
  if (!m_gpu || (m_layoutBound && layout == m_layout && vertexBuffer == m_layoutBuffers[0] &&
                 indexBuffer == m_layoutBuffers[1]))
    return;
  m_layoutBound = true;
  m_layout = layout;
  m_layoutBuffers[0] = vertexBuffer;
  m_layoutBuffers[1] = indexBuffer;
  m_gpu->bindInputLayout(layout, vertexBuffer, indexBuffer);
}

}  // namespace vxl
