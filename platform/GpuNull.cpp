// A graphics device for the window-less video driver: it hands out ids and memory to write
// into, so that every component above it runs as usual, and discards the drawing. Clears fill a
// pixel buffer, read-backs return it, presents keep the display's pace.
#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/FramePacer.hpp"
#include "platform/Gpu.hpp"

namespace vxl::platform {
namespace {

std::uint8_t ToByte(float v) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// Every handle kind comes from the single counter m_nextId, pre-incremented from 0. So the first
// handle is 1, no two handles share an id and none is reused. Rejected requests return an empty
// handle instead.
class GpuNull final : public Gpu {
 public:
  // The pacer keeps the display's rate with vsync off, since there is no swap to wait on.
  bool init(Video& video, std::int32_t width, std::int32_t height, bool) override {
    m_refreshHz = video.display().refreshHz;
    m_pacer = FramePacer(m_refreshHz, false);
    return resize(width, height);
  }
  std::string description() const override { return "null (no display)"; }
  bool software() const override { return true; }
  bool isNull() const override { return true; }
  bool attachThisThread() override { return true; }
  void detachThisThread() override {}

  std::int32_t maxSamples() const override { return 1; }
  // Any sample count is accepted and changes nothing, matching maxSamples reporting 1.
  bool setSampleCount(std::int32_t) override { return true; }

  // Negative sizes count as 0 and leave an empty buffer. A size of 640 by 480 gives 640*480*4 =
  // 1,228,800 zero bytes, so a resize also discards the last clear.
  bool resize(std::int32_t width, std::int32_t height) override {
    m_frame.width = std::max(width, 0);
    m_frame.height = std::max(height, 0);
    m_frame.rgba.assign(static_cast<std::size_t>(m_frame.width) * m_frame.height * 4, 0);
    return true;
  }

  void clear(float r, float g, float b, float a) override {
    const std::uint8_t px[4] = {ToByte(r), ToByte(g), ToByte(b), ToByte(a)};
    // Writes the four bytes into every pixel; on an empty frame the loop does not run.
    for (std::size_t i = 0; i < m_frame.rgba.size(); i += 4) std::copy(px, px + 4, &m_frame.rgba[i]);
  }

  bool readFrame(FrameImage& out) override {
    out = m_frame;
    return true;
  }

  bool present() override {
    // The pacer is skipped when setUnpaced asked for it or when the frame rate was set to 0.
    if (!m_unpaced && !m_rateUnpaced) m_pacer.afterPresent();
    return true;
  }
  bool pacing() const override { return m_pacer.pacing(); }
  void setUnpaced(bool unpaced) override { m_unpaced = unpaced; }
  // A rate of 0 only turns pacing off and keeps the current pacer. A negative rate returns to the
  // display's refresh, and a positive one paces at that rate. Any nonzero rate also clears the
  // flag set by 0. The vsync argument is ignored.
  void setFrameRate(std::int32_t framesPerSecond, bool) override {
    m_rateUnpaced = framesPerSecond == 0;
    if (framesPerSecond < 0) m_pacer = FramePacer(m_refreshHz, false);
    if (framesPerSecond > 0) m_pacer = FramePacer::AtRate(framesPerSecond);
  }

  TextureHandle createTexture(std::int32_t width, std::int32_t height, PixelFormat, std::int32_t levels,
                              const std::vector<const void*>&) override {
    // Pixel data is never read; only sizes or level counts below 1 are refused.
    if (width < 1 || height < 1 || levels < 1) return {};
    return {++m_nextId};
  }
  bool updateTexture(TextureHandle texture, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                     const void*, std::int32_t) override {
    return static_cast<bool>(texture);
  }
  TextureHandle createGrownTexture(TextureHandle from, std::int32_t width, std::int32_t height) override {
    if (!from || width < 1 || height < 1) return {};
    return {++m_nextId};
  }
  void destroyTexture(TextureHandle) override {}
  void bindTexture(ShaderStage, std::int32_t, TextureHandle) override {}

  BufferHandle createBuffer(BufferKind, std::size_t bytes) override {
    const BufferHandle id{++m_nextId};
    // The storage is zero-filled and stays in m_buffers until destroyBuffer erases it.
    m_buffers[id.id].resize(bytes);
    return id;
  }
  void destroyBuffer(BufferHandle buffer) override { m_buffers.erase(buffer.id); }
  void* mapBuffer(BufferHandle buffer, std::size_t offset, std::size_t bytes, bool) override {
    auto it = m_buffers.find(buffer.id);
    // The range must lie inside the buffer. On a 64-byte buffer, offset 16 with 32 bytes returns a
    // pointer 16 bytes in, while offset 40 with 32 bytes (end 72) returns null, as does any empty
    // range. The pointer stays valid until the buffer is destroyed, because elements of an
    // unordered_map do not move.
    if (it == m_buffers.end() || bytes == 0 || offset + bytes > it->second.size()) return nullptr;
    return it->second.data() + offset;
  }
  bool unmapBuffer(BufferHandle buffer) override { return m_buffers.contains(buffer.id); }
  void bindUniformBuffer(std::int32_t, BufferHandle) override {}

  ShaderHandle createShader(ShaderStage, const std::string&, std::string& log) override {
    log.clear();
    return {++m_nextId};
  }
  void destroyShader(ShaderHandle) override {}
  ProgramHandle linkProgram(ShaderHandle vs, ShaderHandle ps, std::string& log) override {
    log.clear();
    if (!vs || !ps) return {};
    return {++m_nextId};
  }
  void bindProgram(ProgramHandle) override {}

  LayoutHandle createInputLayout(const std::vector<VertexElement>&, std::int32_t) override { return {++m_nextId}; }
  void bindInputLayout(LayoutHandle, BufferHandle, BufferHandle) override {}

  BlendHandle createBlendState(const BlendState&) override { return {++m_nextId}; }
  void bindBlendState(BlendHandle) override {}
  DepthStencilHandle createDepthStencilState(const DepthState&, const StencilState&) override { return {++m_nextId}; }
  void bindDepthStencilState(DepthStencilHandle, std::uint8_t) override {}
  SamplerHandle createSamplerState(const SamplerState&) override { return {++m_nextId}; }
  void bindSamplerState(ShaderStage, std::int32_t, SamplerHandle) override {}
  RasterizerHandle createRasterizerState(const RasterizerState&) override { return {++m_nextId}; }
  void bindRasterizerState(RasterizerHandle) override {}

  void drawIndexed(std::uint32_t, std::uint32_t, std::int32_t) override {}

 private:
  FrameImage m_frame;
  FramePacer m_pacer;
  bool m_unpaced = false;
  bool m_rateUnpaced = false;
  std::int32_t m_refreshHz = 60;
  std::uint32_t m_nextId = 0;
  std::unordered_map<std::uint32_t, std::vector<std::uint8_t>> m_buffers;
};

}  // namespace

std::unique_ptr<Gpu> CreateNullGpu() { return std::make_unique<GpuNull>(); }

}  // namespace vxl::platform
