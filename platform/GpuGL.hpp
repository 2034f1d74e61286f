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
  std::string description() const override { return m_description; }
  bool software() const override { return m_software; }
  bool isNull() const override { return false; }
  bool attachThisThread() override;
  void detachThisThread() override;

  std::int32_t maxSamples() const override { return m_maxSamples; }
  bool setSampleCount(std::int32_t samples) override;
  bool resize(std::int32_t width, std::int32_t height) override;
  void clear(float r, float g, float b, float a) override;
  bool readFrame(FrameImage& out) override;
  bool present() override;
  bool pacing() const override { return m_pacer.pacing(); }
  void setUnpaced(bool unpaced) override;
  void setFrameRate(std::int32_t framesPerSecond, bool vsync) override;

  TextureHandle createTexture(std::int32_t width, std::int32_t height, PixelFormat format, std::int32_t levels,
                              const std::vector<const void*>& pixels) override;
  bool updateTexture(TextureHandle texture, std::int32_t x, std::int32_t y, std::int32_t width,
                     std::int32_t height, const void* pixels, std::int32_t rowPixels) override;
  TextureHandle createGrownTexture(TextureHandle from, std::int32_t width, std::int32_t height) override;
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
    std::int32_t width = 0;  // of level 0
    std::int32_t height = 0;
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
  std::uint32_t nextId() { return ++m_nextId; }
  TextureHandle keepTexture(const Texture& t);
  void forgetTextureBindings();
  Name link(Name vs, Name ps, std::string& log);
  bool makeTarget();
  void resolve();

  // ---- The frame ----
  SDL_Window* m_window = nullptr;
  void* m_context = nullptr;  // SDL_GLContext
  std::int32_t m_width = 0;
  std::int32_t m_height = 0;
  std::string m_description;
  bool m_software = false;
  int m_maxSamples = 1;
  std::int32_t m_samples = 1;
  Name m_framebuffer = 0;
  Name m_colorBuffer = 0;
  Name m_depthBuffer = 0;
  bool m_resolved = false;
  // Whether a bound state may have written depth or stencil since the last clear: an empty
  // 2D frame clears its colour only.
  bool m_depthDirty = true;
  bool m_stencilDirty = true;
  bool m_vsync = false;
  bool m_unpaced = false;
  bool m_rateUnpaced = false;  // the game asked for no frame rate
  std::int32_t m_refreshHz = 60;
  FramePacer m_pacer;
  std::vector<std::uint8_t> m_rowScratch;

  // ---- Objects, by handle id ----
  std::uint32_t m_nextId = 0;
  std::unordered_map<std::uint32_t, Texture> m_textures;
  std::unordered_map<std::uint32_t, Buffer> m_buffers;
  std::unordered_map<std::uint32_t, Shader> m_shaders;
  std::map<std::pair<ShaderHandle, ShaderHandle>, ProgramHandle> m_programsByPair;
  std::unordered_map<std::uint32_t, Name> m_programs;
  std::unordered_map<std::uint32_t, Layout> m_layouts;
  std::unordered_map<std::uint32_t, BlendState> m_blendStates;
  std::unordered_map<std::uint32_t, DepthStencil> m_depthStates;
  std::unordered_map<std::uint32_t, RasterizerState> m_rasterizerStates;
  std::unordered_map<std::uint32_t, Name> m_samplers;

  // ---- What is bound; unknown until the first binding ----
  static constexpr std::uint32_t kUnknown = ~0u;
  std::uint32_t m_boundTextures[2][2] = {{kUnknown, kUnknown}, {kUnknown, kUnknown}};
  std::uint32_t m_boundProgram = kUnknown;
  BlendHandle m_boundBlend;
  DepthStencilHandle m_boundDepth;
  std::uint8_t m_boundStencilRef = 0;
};

}  // namespace vxl::platform
