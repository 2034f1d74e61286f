#pragma once
// The graphics device, as a narrow table of operations. `GpuGL.cpp` implements it on OpenGL 3.3
// core (libepoxy); `GpuNull.cpp` records and discards for the window-less driver.
//
// The context is current on one thread at a time: the start-up thread while the engine starts
// and ends, the main thread while the game runs (attach/detach hand it over).
//
// Objects are named by typed handles, one type per kind of object; 0 is "none" everywhere (a
// failed creation, or an unbinding). Render states travel as the engine's own typed records;
// only the driver knows its library's constants.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Video.hpp"
#include "vxl/RenderState.hpp"

namespace vxl::platform {

// A device object of one kind: handles of different kinds do not mix.
template <class Kind>
struct GpuHandle {
  std::uint32_t id = 0;
  constexpr explicit operator bool() const { return id != 0; }
  auto operator<=>(const GpuHandle&) const = default;
};

using TextureHandle = GpuHandle<struct TextureKind>;
using BufferHandle = GpuHandle<struct BufferKindTag>;
using ShaderHandle = GpuHandle<struct ShaderKind>;
using ProgramHandle = GpuHandle<struct ProgramKind>;
using LayoutHandle = GpuHandle<struct LayoutKind>;
using BlendHandle = GpuHandle<struct BlendKind>;
using DepthStencilHandle = GpuHandle<struct DepthStencilKind>;
using SamplerHandle = GpuHandle<struct SamplerKind>;
using RasterizerHandle = GpuHandle<struct RasterizerKind>;

// Pixels read back from a frame, top row first, 4 bytes R, G, B, A per pixel.
struct FrameImage {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::vector<std::uint8_t> rgba;
};

enum class PixelFormat : std::uint8_t {
  RGBA8,  // 4 bytes per pixel
  A8,     // 1 byte per pixel; samples as (1, 1, 1, value)
  D24S8,  // depth and stencil target
};

enum class BufferKind : std::uint8_t { Vertex, Index, Uniform };
enum class ShaderStage : std::uint8_t { Vertex, Pixel };

// The depth half of the depth-stencil state; the 2D path leaves it off.
struct DepthState {
  bool depthEnable = false;
  std::int32_t depthWrite = 0;  // 0 none, 1 all
  auto operator<=>(const DepthState&) const = default;
};

struct RasterizerState {
  bool wireframe = false;
  bool cullBack = false;
};

// One attribute of a vertex: its shader location, component count and byte offset. Bytes are
// four normalised unsigned bytes; otherwise 32-bit floats.
struct VertexElement {
  std::int32_t location = 0;
  std::int32_t components = 2;
  bool normalizedBytes = false;
  std::int32_t offset = 0;
};

class Gpu {
 public:
  virtual ~Gpu() = default;

  // Creates the device for the video driver's window; current on the calling thread after.
  // `softwareWanted` asks for the software rasteriser.
  virtual bool init(Video& video, std::int32_t width, std::int32_t height, bool softwareWanted) = 0;
  virtual std::string description() const = 0;  // library, renderer and version, for the log
  // True for a software rasteriser (Mesa's llvmpipe, softpipe, swrast) and the null device.
  virtual bool software() const = 0;
  virtual bool isNull() const = 0;

  virtual bool attachThisThread() = 0;
  virtual void detachThisThread() = 0;

  // ---- The frame ----
  virtual std::int32_t maxSamples() const = 0;
  // Draws into a multisampled target of that many samples (1: the window's own buffers).
  virtual bool setSampleCount(std::int32_t samples) = 0;
  virtual bool resize(std::int32_t width, std::int32_t height) = 0;
  // The colour; depth (to 1) and stencil (to 0) only when a state since the last clear may have
  // written them.
  virtual void clear(float r, float g, float b, float a) = 0;
  // Reads the frame drawn so far (the one the next present() shows).
  virtual bool readFrame(FrameImage& out) = 0;
  // Shows the frame with vertical sync, pacing itself where the driver does not wait.
  virtual bool present() = 0;
  virtual bool pacing() const = 0;
  // Presents as fast as possible (benchmarks) or paced again.
  virtual void setUnpaced(bool unpaced) = 0;
  // The game's frame rate: framesPerSecond frames a second, 0 for as many as the swap allows,
  // below 0 for the display's rate; vsync asks the swap to wait for the display where the
  // driver can.
  virtual void setFrameRate(std::int32_t framesPerSecond, bool vsync) = 0;

  // ---- Textures ----
  // `levels` pictures, level 0 first; a null picture leaves the level zero-filled. Rows are
  // tightly packed.
  virtual TextureHandle createTexture(std::int32_t width, std::int32_t height, PixelFormat format,
                              std::int32_t levels, const std::vector<const void*>& pixels) = 0;
  // Writes a rectangle of level 0; `rowPixels` is the source's row length in pixels.
  virtual bool updateTexture(TextureHandle texture, std::int32_t x, std::int32_t y, std::int32_t width,
                             std::int32_t height, const void* pixels, std::int32_t rowPixels) = 0;
  // A new one-level texture of `from`'s format and the given size, at least `from`'s, holding
  // `from`'s level 0 in its top-left corner and zero elsewhere. The pixels are copied on the
  // device and only the new part is cleared: a font's atlas grows so while it fills.
  virtual TextureHandle createGrownTexture(TextureHandle from, std::int32_t width, std::int32_t height) = 0;
  virtual void destroyTexture(TextureHandle texture) = 0;
  virtual void bindTexture(ShaderStage stage, std::int32_t slot, TextureHandle texture) = 0;

  // ---- Buffers ----
  virtual BufferHandle createBuffer(BufferKind kind, std::size_t bytes) = 0;
  virtual void destroyBuffer(BufferHandle buffer) = 0;
  // discard: the whole contents may go (the driver orphans them); otherwise the range is
  // appended without waiting for draws still reading the buffer. nullptr on failure.
  virtual void* mapBuffer(BufferHandle buffer, std::size_t offset, std::size_t bytes, bool discard) = 0;
  virtual bool unmapBuffer(BufferHandle buffer) = 0;
  virtual void bindUniformBuffer(std::int32_t slot, BufferHandle buffer) = 0;

  // ---- Shaders: a program is a linked pair ----
  virtual ShaderHandle createShader(ShaderStage stage, const std::string& source, std::string& log) = 0;
  virtual void destroyShader(ShaderHandle shader) = 0;
  // The program of the pair, linked the first time and the same handle after. None (with the
  // link log) when linking fails or a half is missing.
  virtual ProgramHandle linkProgram(ShaderHandle vertexShader, ShaderHandle pixelShader, std::string& log) = 0;
  // Binds the program; none binds no program.
  virtual void bindProgram(ProgramHandle program) = 0;

  // ---- Input layouts ----
  virtual LayoutHandle createInputLayout(const std::vector<VertexElement>& elements, std::int32_t stride) = 0;
  // The layout reading the given vertex and index buffers.
  virtual void bindInputLayout(LayoutHandle layout, BufferHandle vertexBuffer, BufferHandle indexBuffer) = 0;

  // ---- State objects, one per description ----
  virtual BlendHandle createBlendState(const BlendState& state) = 0;
  virtual void bindBlendState(BlendHandle state) = 0;
  virtual DepthStencilHandle createDepthStencilState(const DepthState& depth, const StencilState& stencil) = 0;
  virtual void bindDepthStencilState(DepthStencilHandle state, std::uint8_t stencilRef) = 0;
  virtual SamplerHandle createSamplerState(const SamplerState& state) = 0;
  virtual void bindSamplerState(ShaderStage stage, std::int32_t slot, SamplerHandle state) = 0;
  virtual RasterizerHandle createRasterizerState(const RasterizerState& state) = 0;
  virtual void bindRasterizerState(RasterizerHandle state) = 0;

  // ---- Drawing: 16-bit indexed triangle lists in call order ----
  virtual void drawIndexed(std::uint32_t indexCount, std::uint32_t startIndex,
                           std::int32_t baseVertex) = 0;
};

// The GPU that goes with the chosen video driver.
std::unique_ptr<Gpu> CreateGpu(Video& video);
// The one that records and discards.
std::unique_ptr<Gpu> CreateNullGpu();

}  // namespace vxl::platform
