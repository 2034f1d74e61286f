#pragma once
// The graphics device, as a narrow table of operations. `GpuGL.cpp` implements it on OpenGL 3.3
// core (libepoxy); `GpuNull.cpp` records and discards for the window-less driver.
//
// The context is current on one thread at a time: the start-up thread while the engine starts
// and ends, the main thread while the game runs (attach/detach hand it over).
//
// Objects are named by ids; 0 is "none" everywhere (a failed creation, or an unbinding).
// Render-state descriptions carry the engine's own numbering of blend factors, filters and so on
// (the values of the Direct3D 11 enumerations the engine stores); the driver maps them.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Video.hpp"

namespace vxl::platform {

using GpuId = std::uint32_t;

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

struct BlendDesc {
  std::int32_t op = 1;     // 1 add, 2 subtract, 3 reverse subtract, 4 min, 5 max
  std::int32_t dest = 6;   // factors: 1 zero, 2 one, 3 src colour, 4 inv src colour, 5 src alpha,
  std::int32_t src = 5;    // 6 inv src alpha, 7 dest alpha, 8 inv dest alpha, 9 dest colour,
  bool enable = true;      // 10 inv dest colour, 11 src alpha saturate
};

struct SamplerDesc {
  std::int32_t maxAnisotropy = 0;
  std::int32_t address = 1;  // 1 wrap, 2 mirror, 3 clamp, 4 border, 5 mirror once
  std::int32_t filter = 21;  // bit 0 mip linear, bit 2 mag linear, bit 4 min linear, 0x55 anisotropic
};

struct DepthStencilDesc {
  bool depthEnable = false;
  std::int32_t depthWrite = 0;
  bool stencilEnable = false;
  std::int32_t stencilFunc = 8;    // 1 never, 2 less, 3 equal, 4 less-equal, 5 greater,
                                   // 6 not equal, 7 greater-equal, 8 always
  std::int32_t stencilPassOp = 1;  // 1 keep, 2 zero, 3 replace, 4 incr sat, 5 decr sat, 6 invert,
                                   // 7 incr, 8 decr
};

struct RasterizerDesc {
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
  virtual void clear(float r, float g, float b, float a) = 0;  // colour, depth 1 and stencil 0
  // Reads the frame drawn so far (the one the next present() shows).
  virtual bool readFrame(FrameImage& out) = 0;
  // Shows the frame with vertical sync, pacing itself where the driver does not wait.
  virtual bool present() = 0;
  virtual bool pacing() const = 0;
  // Presents as fast as possible (benchmarks) or paced again.
  virtual void setUnpaced(bool unpaced) = 0;

  // ---- Textures ----
  // `levels` pictures, level 0 first; a null picture leaves the level zero-filled. Rows are
  // tightly packed.
  virtual GpuId createTexture(std::int32_t width, std::int32_t height, PixelFormat format,
                              std::int32_t levels, const std::vector<const void*>& pixels) = 0;
  // Writes a rectangle of level 0; `rowPixels` is the source's row length in pixels.
  virtual bool updateTexture(GpuId texture, std::int32_t x, std::int32_t y, std::int32_t width,
                             std::int32_t height, const void* pixels, std::int32_t rowPixels) = 0;
  virtual void destroyTexture(GpuId texture) = 0;
  virtual void bindTexture(ShaderStage stage, std::int32_t slot, GpuId texture) = 0;

  // ---- Buffers ----
  virtual GpuId createBuffer(BufferKind kind, std::size_t bytes) = 0;
  virtual void destroyBuffer(GpuId buffer) = 0;
  // discard: the whole contents may go (the driver orphans them); otherwise the range is
  // appended without waiting for draws still reading the buffer. nullptr on failure.
  virtual void* mapBuffer(GpuId buffer, std::size_t offset, std::size_t bytes, bool discard) = 0;
  virtual bool unmapBuffer(GpuId buffer) = 0;
  virtual void bindUniformBuffer(std::int32_t slot, GpuId buffer) = 0;

  // ---- Shaders: a pipeline is the pair, linked on first use ----
  virtual GpuId createShader(ShaderStage stage, const std::string& source, std::string& log) = 0;
  virtual void destroyShader(GpuId shader) = 0;
  // Binds the program of the pair (linked and cached the first time). A missing half binds
  // no program. False with the link log when linking fails.
  virtual bool usePipeline(GpuId vertexShader, GpuId pixelShader, std::string& log) = 0;

  // ---- Input layouts ----
  virtual GpuId createInputLayout(const std::vector<VertexElement>& elements, std::int32_t stride) = 0;
  // The layout reading the given vertex and index buffers.
  virtual void bindInputLayout(GpuId layout, GpuId vertexBuffer, GpuId indexBuffer) = 0;

  // ---- State objects, one per description ----
  virtual GpuId createBlendState(const BlendDesc& desc) = 0;
  virtual void bindBlendState(GpuId state) = 0;
  virtual GpuId createDepthStencilState(const DepthStencilDesc& desc) = 0;
  virtual void bindDepthStencilState(GpuId state, std::uint8_t stencilRef) = 0;
  virtual GpuId createSamplerState(const SamplerDesc& desc) = 0;
  virtual void bindSamplerState(ShaderStage stage, std::int32_t slot, GpuId state) = 0;
  virtual GpuId createRasterizerState(const RasterizerDesc& desc) = 0;
  virtual void bindRasterizerState(GpuId state) = 0;

  // ---- Drawing: 16-bit indexed triangle lists in call order ----
  virtual void drawIndexed(std::uint32_t indexCount, std::uint32_t startIndex,
                           std::int32_t baseVertex) = 0;
};

// The GPU that goes with the chosen video driver.
std::unique_ptr<Gpu> CreateGpu(Video& video);
// The one that records and discards.
std::unique_ptr<Gpu> CreateNullGpu();

}  // namespace vxl::platform
