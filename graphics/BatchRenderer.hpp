#pragma once
// The drawing half of the 2D renderer: replays a frame's recording into the device. It owns
// what that takes: the two ring buffers the batches are copied into, the transform's uniform
// buffer, the device's state objects (one per description) and what is bound now. Each command
// carries its own state, so the replay only reads the recording and talks to the device.
//
// Runs on the thread that holds the device (platform/Gpu.hpp).
#include <cstdint>
#include <map>
#include <optional>
#include <utility>

#include "graphics/RenderState.hpp"
#include "graphics/Shader.hpp"
#include "graphics/SpriteRecorder.hpp"
#include "platform/Gpu.hpp"
#include "vxl/Geometry.hpp"

namespace vxl {

class IVoxilTexture;

class BatchRenderer {
 public:
  static constexpr std::uint32_t kRingVertices = 2 * SpriteRecorder::kMaxBatchVertices;
  static constexpr std::uint32_t kRingIndices = SpriteRecorder::kMaxBatchIndices;

  // What the replay draws with besides the device: the programs of the pipelines and the
  // textures' device objects. Either may be missing (a device-less test): nothing is bound then.
  struct Sources {
    IVoxilShader* shaders = nullptr;
    IVoxilTexture* textures = nullptr;
    platform::LayoutHandle layout;  // the "Sprite" input layout
  };

  BatchRenderer() = default;
  BatchRenderer(const BatchRenderer&) = delete;
  BatchRenderer& operator=(const BatchRenderer&) = delete;
  ~BatchRenderer();

  // Creates the rings and the transform's buffer on the device.
  bool init(platform::Gpu& gpu, const Sources& sources);
  bool ready() const { return m_gpu != nullptr; }

  // Replays the frame for a target of that size in pixels. False when the device refused a
  // buffer (the frame is then incomplete).
  bool render(const SpriteFrame& frame, Point targetSize);

  // ---- Device states, bound only when they change ----
  void bindBlend(const BlendState& state);
  void bindDepth(const DepthState& state);
  void bindStencil(const StencilState& state);
  void bindStencilValue(std::uint8_t value);
  void bindSampler(platform::ShaderStage stage, std::uint32_t slot, const SamplerState& state);
  void bindLayout(platform::LayoutHandle layout, platform::BufferHandle vertexBuffer,
                  platform::BufferHandle indexBuffer);

 private:
  bool upload(const BatchQueue::Batch& batch, std::int32_t& baseVertex, std::uint32_t& startIndex);
  void writeTransform(const SpriteTransform& t, Point targetSize);
  void bindPipeline(std::uint32_t pipeline);
  void bindTexture(std::uint32_t slot, const Texture& texture);
  void bindDepthStencil();

  platform::Gpu* m_gpu = nullptr;
  Sources m_sources;
  platform::BufferHandle m_vertexBuffer;
  platform::BufferHandle m_indexBuffer;
  ConstantBuffer m_constants;
  std::uint32_t m_vertexCursor = 0;  // ring positions, kept across frames
  std::uint32_t m_indexCursor = 0;

  // Device objects per description, and what is bound now.
  std::map<BlendState, platform::BlendHandle> m_blendObjects;
  std::map<std::pair<DepthState, StencilState>, platform::DepthStencilHandle> m_depthStencilObjects;
  std::map<SamplerState, platform::SamplerHandle> m_samplerObjects;
  std::optional<BlendState> m_blend;
  DepthState m_depth;
  StencilState m_stencil;
  std::uint8_t m_stencilValue = 0;
  bool m_depthStencilBound = false;
  std::optional<SamplerState> m_samplers[2][2];  // [vertex, pixel][slot]
  platform::LayoutHandle m_layout;
  platform::BufferHandle m_layoutBuffers[2] = {};
  bool m_layoutBound = false;
};

}  // namespace vxl
