#pragma once
// The graphics device on OpenGL 3.3 core through libepoxy; SDL makes the context. Its jobs live
// in three files: GpuGLTables.cpp maps the engine's enumerations onto GL's constants,
// GpuGLFrame.cpp owns the frame (context, target, resolve, read-back, present) and GpuGL.cpp the
// objects and their binding. GL's own types are spelled out here so that only the .cpp files
// include the GL and SDL headers.
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/FramePacer.hpp"
#include "platform/Gpu.hpp"

struct SDL_Window;

namespace vxl::platform {

class GpuGL final : public Gpu {
 public:
  using Name = unsigned int;  // GLuint

  ~GpuGL() override;

  bool init(Video& video, std::int32_t width, std::int32_t height, bool softwareWanted) override;
  std::string description() const override { return description_; }
  bool software() const override { return software_; }
  bool isNull() const override { return false; }
  bool attachThisThread() override;
  void detachThisThread() override;

  std::int32_t maxSamples() const override { return maxSamples_; }
  bool setSampleCount(std::int32_t samples) override;
  bool resize(std::int32_t width, std::int32_t height) override;
  void clear(float r, float g, float b, float a) override;
  bool readFrame(FrameImage& out) override;
  bool present() override;
  bool pacing() const override { return pacer_.pacing(); }
  void setUnpaced(bool unpaced) override;

  TextureHandle createTexture(std::int32_t width, std::int32_t height, PixelFormat format, std::int32_t levels,
                              const std::vector<const void*>& pixels) override;
  bool updateTexture(TextureHandle texture, std::int32_t x, std::int32_t y, std::int32_t width,
                     std::int32_t height, const void* pixels, std::int32_t rowPixels) override;
  void destroyTexture(TextureHandle texture) override;
  void bindTexture(ShaderStage stage, std::int32_t slot, TextureHandle texture) override;

  BufferHandle createBuffer(BufferKind kind, std::size_t bytes) override;
  void destroyBuffer(BufferHandle buffer) override;
  void* mapBuffer(BufferHandle buffer, std::size_t offset, std::size_t bytes, bool discard) override;
  bool unmapBuffer(BufferHandle buffer) override;
  void bindUniformBuffer(std::int32_t slot, BufferHandle buffer) override;

  ShaderHandle createShader(ShaderStage stage, const std::string& source, std::string& log) override;
  void destroyShader(ShaderHandle shader) override;
  ProgramHandle linkProgram(ShaderHandle vertexShader, ShaderHandle pixelShader, std::string& log) override;
  void bindProgram(ProgramHandle program) override;

  LayoutHandle createInputLayout(const std::vector<VertexElement>& elements, std::int32_t stride) override;
  void bindInputLayout(LayoutHandle layout, BufferHandle vertexBuffer, BufferHandle indexBuffer) override;

  BlendHandle createBlendState(const BlendState& state) override;
  void bindBlendState(BlendHandle state) override;
  DepthStencilHandle createDepthStencilState(const DepthState& depth, const StencilState& stencil) override;
  void bindDepthStencilState(DepthStencilHandle state, std::uint8_t stencilRef) override;
  SamplerHandle createSamplerState(const SamplerState& state) override;
  void bindSamplerState(ShaderStage stage, std::int32_t slot, SamplerHandle state) override;
  RasterizerHandle createRasterizerState(const RasterizerState& state) override;
  void bindRasterizerState(RasterizerHandle state) override;

  void drawIndexed(std::uint32_t indexCount, std::uint32_t startIndex, std::int32_t baseVertex) override;

 private:
  struct Texture {
    Name name = 0;
    PixelFormat format = PixelFormat::RGBA8;
  };
  struct Buffer {
    Name name = 0;
    BufferKind kind = BufferKind::Vertex;
    std::size_t bytes = 0;
  };
  struct Shader {
    Name name = 0;
    ShaderStage stage = ShaderStage::Vertex;
  };
  struct Layout {
    Name vertexArray = 0;
    std::vector<VertexElement> elements;
    std::int32_t stride = 0;
    BufferHandle vertexBuffer;  // what the vertex array was last set up with
    BufferHandle indexBuffer;
  };
  struct DepthStencil {
    DepthState depth;
    StencilState stencil;
  };

  // Objects let go after the window has closed die with the context instead: no GL call may be
  // made without it.
  bool current() const;
  std::uint32_t nextId() { return ++nextId_; }
  void forgetTextureBindings();
  Name link(Name vs, Name ps, std::string& log);
  bool makeTarget();
  void resolve();

  // ---- The frame ----
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;  // SDL_GLContext
  std::int32_t width_ = 0;
  std::int32_t height_ = 0;
  std::string description_;
  bool software_ = false;
  int maxSamples_ = 1;
  std::int32_t samples_ = 1;
  Name framebuffer_ = 0;
  Name colorBuffer_ = 0;
  Name depthBuffer_ = 0;
  bool resolved_ = false;
  // Whether a bound state may have written depth or stencil since the last clear: an empty
  // 2D frame clears its colour only.
  bool depthDirty_ = true;
  bool stencilDirty_ = true;
  bool vsync_ = false;
  bool unpaced_ = false;
  std::int32_t refreshHz_ = 60;
  FramePacer pacer_;
  std::vector<std::uint8_t> rowScratch_;

  // ---- Objects, by handle id ----
  std::uint32_t nextId_ = 0;
  std::unordered_map<std::uint32_t, Texture> textures_;
  std::unordered_map<std::uint32_t, Buffer> buffers_;
  std::unordered_map<std::uint32_t, Shader> shaders_;
  std::map<std::pair<ShaderHandle, ShaderHandle>, ProgramHandle> programsByPair_;
  std::unordered_map<std::uint32_t, Name> programs_;
  std::unordered_map<std::uint32_t, Layout> layouts_;
  std::unordered_map<std::uint32_t, BlendState> blendStates_;
  std::unordered_map<std::uint32_t, DepthStencil> depthStates_;
  std::unordered_map<std::uint32_t, RasterizerState> rasterizerStates_;
  std::unordered_map<std::uint32_t, Name> samplers_;

  // ---- What is bound; unknown until the first binding ----
  static constexpr std::uint32_t kUnknown = ~0u;
  std::uint32_t boundTextures_[2][2] = {{kUnknown, kUnknown}, {kUnknown, kUnknown}};
  std::uint32_t boundProgram_ = kUnknown;
  BlendHandle boundBlend_;
  DepthStencilHandle boundDepth_;
  std::uint8_t boundStencilRef_ = 0;
};

}  // namespace vxl::platform
