// The 2D renderer's replay: the frame's commands in call order, each batch uploaded into the
// GPU's ring buffers when its turn comes, each state taken from its own queue.
#include <algorithm>
#include <cstring>
#include <utility>

#include "core/VoxilEngine.hpp"
#include "graphics/Graphics.hpp"
#include "graphics/Shader.hpp"
#include "graphics/Sprite.hpp"
#include "graphics/Texture.hpp"
#include "vxl/Log.hpp"

namespace vxl {

// Stores a finished batch in the next free slot. Slots left from earlier frames are reused, and a
// new one is added only when every slot is taken.
void BatchQueue::close(std::vector<SpriteVertex>& vertices, std::vector<std::uint16_t>& indices,
                       std::uint32_t vertexCount, std::uint32_t indexCount, std::uint32_t vertexCapacity,
                       std::uint32_t indexCapacity) {
  if (m_batches.size() <= m_count) m_batches.emplace_back();
  Batch& batch = m_batches[m_count++];
  // The staging arrays change places with the batch's: the geometry is kept without a copy,
  // and the batch's old arrays (of full size once used) become the new staging arrays.
  batch.vertices.resize(vertexCapacity);
  batch.indices.resize(indexCapacity);
  std::swap(batch.vertices, vertices);
  std::swap(batch.indices, indices);
  // The counts are kept apart from the arrays, because the arrays' sizes do not tell how much
  // geometry was written.
  batch.vertexCount = vertexCount;
  batch.indexCount = indexCount;
}

void BatchQueue::reset() {
  // The peak covers every frame since the last trim, so a trim keeps enough slots for the busiest
  // of those frames.
  m_recentPeak = std::max(m_recentPeak, m_count);
  m_count = 0;
  m_next = 0;
  // Trimming is checked only once every kTrimFrames resets. Example: a peak of 3 while 10 slots
  // are held resizes the list to 3 slots.
  if (++m_frames < kTrimFrames) return;
  // A busy moment's batches (about 0.6 MB each) are not kept for a game that has calmed down.
  if (m_batches.size() > m_recentPeak) {
    m_batches.resize(m_recentPeak);
    m_batches.shrink_to_fit();
  }
  // The next window measures its peak from scratch.
  m_recentPeak = 0;
  m_frames = 0;
}

// Copies a batch into the index ring and then the vertex ring. It reports where the batch landed
// through baseVertex and startIndex. It returns false on any map or unmap failure, and then the
// index cursor may already have moved.
bool CGLSprite::upload(const BatchQueue::Batch& batch, std::int32_t& baseVertex, std::uint32_t& startIndex) {
  const std::uint32_t indexCount = batch.indexCount;
  const std::uint32_t vertexCount = batch.vertexCount;
  // An empty batch uploads nothing and leaves the previous offsets in place.
  if (vertexCount == 0) return true;
  if (indexCount > 0) {
    // A batch that does not fit before the ring's end starts again at 0, and mapBuffer is told of
    // the wrap. Example: cursor 990 in a ring of 1000 with 40 indices maps 0..40.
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
  // The draws add baseVertex to the batch's own indices, and startIndex is where its indices
  // begin; without indices it is the index cursor's current end.
  baseVertex = static_cast<std::int32_t>(m_vertexCursor - vertexCount);
  startIndex = m_indexCursor - indexCount;
  return true;
}

void CGLSprite::writeTransform(const SpriteTransform& t) {
  IVoxilGraphics* graphics = VoxilEngine::GetGraphics();
  // When there is no graphics interface or a size is not positive, the size falls back to 1, so
  // there is never a division by zero.
  const Point size = graphics ? graphics->getRenderTargetSize() : Point(1, 1);
  const float w = size.x > 0 ? static_cast<float>(size.x) : 1.0f;
  const float h = size.y > 0 ? static_cast<float>(size.y) : 1.0f;
  // Maps pixels to clip space with y flipped. Example: w = 800 and h = 600 with unit scale and no
  // offset send (0, 0) to (-1, 1) and (800, 600) to (1, -1).
  const float constants[4] = {t.sx * 2.0f / w, t.sy * -2.0f / h, t.tx * 2.0f / w - 1.0f, t.ty * -2.0f / h + 1.0f};
  m_constants.write(*m_gpu, constants, sizeof(constants));
  if (IVoxilShader* shader = VoxilEngine::GetShader()) shader->setConstantBuffer(m_constants);
}

bool CGLSprite::replay() {
  IVoxilGraphics* graphics = VoxilEngine::GetGraphics();
  IVoxilTexture* textures = VoxilEngine::GetTexture();
  IVoxilShader* shader = VoxilEngine::GetShader();
  if (graphics) {
    // Depth state and input layout are set once, before any command runs.
    graphics->setDepthState(DepthState{});
    graphics->setInputLayout(m_layout, m_vertexBuffer, m_indexBuffer);
  }
  std::int32_t baseVertex = 0;
  std::uint32_t startIndex = 0;
  for (const SpriteCommand& command : m_commands) {
    switch (command.kind) {
      case CommandKind::NextBatch:
        // A missing batch is skipped and keeps the previous offsets; a failed upload stops the
        // whole replay.
        if (const BatchQueue::Batch* batch = m_closed.take(); batch && !upload(*batch, baseVertex, startIndex))
          return false;
        break;
      case CommandKind::Draw:
        m_gpu->drawIndexed(command.value, startIndex, baseVertex);
        // Draws in one batch use consecutive index ranges. Example: draws of 30 and then 12 from
        // startIndex 100 start at 100 and then at 130.
        startIndex += command.value;
        break;
      case CommandKind::Transform:
        if (const SpriteTransform* t = m_transformQueue.take()) writeTransform(*t);
        break;
      case CommandKind::Pipeline:
        if (shader && command.value < kPipelineCount) shader->bindPipeline(static_cast<Pipeline>(command.value));
        break;
      case CommandKind::Blend:
        // take() runs even when graphics is null, so each state queue stays in step with the
        // commands.
        if (const BlendState* s = m_blendQueue.take(); s && graphics) graphics->setBlendState(*s);
        break;
      case CommandKind::Sampler: {
        // Only the low bit picks the slot, so only slots 0 and 1 are used.
        const std::uint32_t slot = command.value & 1;
        if (const SamplerState* s = m_samplerQueue[slot].take(); s && graphics) graphics->setSamplerState(slot, *s);
        break;
      }
      case CommandKind::Stencil:
        if (const StencilState* s = m_stencilQueue.take(); s && graphics) graphics->setStencilState(*s);
        break;
      case CommandKind::StencilValue:
        if (graphics) graphics->setStencilValue(static_cast<std::uint8_t>(command.value));
        break;
      case CommandKind::Texture: {
        const std::uint32_t slot = command.value & 1;
        if (const Texture* t = m_textureQueue[slot].take(); t && textures)
          textures->bindPixelStage(static_cast<std::int32_t>(slot), t->id());
        break;
      }
    }
  }
  return true;
}

bool CGLSprite::render() {
  if (!m_gpu) {
    // Nothing to draw on: the recording is dropped so that the next frame starts clean.
    endFrame();
    return false;
  }
  // Closes the batch still being filled, so its geometry is in the queue before replay takes from
  // it.
  closeBatch(false);
  const bool ok = replay();
  if (!ok) Log(LogLevel::Fail, "CGLSprite::render() : バッファのマップに失敗しました。");
  // Also after a failure: the next frame starts from a clean recording.
  endFrame();
  return ok;
}

}  // namespace vxl
