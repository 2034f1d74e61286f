#pragma once
// The graphics device (slot 25): the GPU context on the main window, its "Main" targets, the
// state caches the 2D renderer switches between, and the frame's clear, composition and
// presentation with vertical sync.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "graphics/RenderState.hpp"
#include "platform/Gpu.hpp"
#include "vxl/Color.hpp"
#include "vxl/Geometry.hpp"
#include "vxl/Image.hpp"
#include "vxl/Window.hpp"

namespace vxl {

using NativeWindow = void*;

// How long the stages of the last frame took on the CPU, in seconds (benchmarks only).
struct FrameStageTimes {
  double clear = 0;    // beginFrame
  double compose = 0;  // the 2D replay: uploads and draw calls
  double present = 0;  // the swap, and the wait for the device or the pacer
};

class IVoxilGraphics {
 public:
  virtual ~IVoxilGraphics() = default;
  virtual bool init(NativeWindow window, const WindowState& state, bool windowed) = 0;
  // Screen modes: the sizes offered for full screen (about 60 Hz), the switch, and the back
  // buffer following the window's client size.
  virtual std::vector<Point> getFullscreenResolutions() const = 0;
  virtual bool changeScreenMode(bool fullscreen, std::int32_t width, std::int32_t height) = 0;
  virtual bool resize(std::int32_t width, std::int32_t height) = 0;
  virtual bool present() = 0;
  virtual void beginFrame() = 0;  // clears the targets to their colours
  virtual void drawGUI() = 0;     // the GUI's drawing, with the GUI's own states around it
  virtual bool flush2D() = 0;
  virtual bool compose() = 0;
  virtual void setClearColor(const std::string& name, const ColorF& color) = 0;
  virtual Point getRenderTargetSize() const = 0;
  // The next present() saves the frame it shows to `path` (nothing to save without one).
  virtual void requestScreenshot(std::optional<String> path) = 0;

  // ---- Device states, set through the 2D renderer's binder (which skips redundant binds and
  // keeps one device object per description) ----
  virtual void setBlendState(const BlendState& state) = 0;
  virtual void setRasterizerState(RasterizerPreset preset) = 0;
  virtual void setDepthState(const DepthState& state) = 0;
  virtual void setStencilState(const StencilState& state) = 0;
  virtual void setStencilValue(std::uint8_t value) = 0;
  virtual void setVertexSamplerState(std::uint32_t slot, const SamplerState& state) = 0;
  virtual void setSamplerState(std::uint32_t slot, const SamplerState& state) = 0;
  // The input layout of that name (none for an unknown name), looked up once by its user.
  virtual platform::LayoutHandle inputLayout(const std::string& name) const = 0;
  // The layout reading these vertex and index buffers.
  virtual void setInputLayout(platform::LayoutHandle layout, platform::BufferHandle vertexBuffer,
                              platform::BufferHandle indexBuffer) = 0;

  // Hands the device to the calling thread, or lets go of it.
  virtual bool attachThread() = 0;
  virtual void detachThread() = 0;
  // The next present() keeps a copy of the frame it shows; takeCapturedFrame() hands it over.
  virtual void captureNextFrame() = 0;
  virtual bool takeCapturedFrame(platform::FrameImage& out) = 0;
  // Which device draws: the GL library and renderer, and whether it is the window-less one.
  virtual std::string deviceDescription() const = 0;
  virtual bool isNullDevice() const = 0;
  virtual std::int32_t sampleCount() const = 0;
  // Benchmarks only: present as fast as the device can.
  virtual void setPresentPacing(bool paced) = 0;
  // The game's frame rate (0: unpaced, below 0: the display's) and vertical sync.
  virtual void setTargetFPS(std::int32_t framesPerSecond) = 0;
  virtual std::int32_t targetFPS() const = 0;
  virtual void setVSync(bool on) = 0;
  // Benchmarks only: time the frame's stages.
  virtual void setStageTiming(bool on) = 0;
  virtual FrameStageTimes lastStageTimes() const = 0;
};

class CGLGraphics final : public IVoxilGraphics {
 public:
  CGLGraphics();
  ~CGLGraphics() override;

  bool init(NativeWindow window, const WindowState& state, bool windowed) override;
  std::vector<Point> getFullscreenResolutions() const override;
  bool changeScreenMode(bool fullscreen, std::int32_t width, std::int32_t height) override;
  bool resize(std::int32_t width, std::int32_t height) override;
  bool present() override;
  void beginFrame() override;
  void drawGUI() override;
  bool flush2D() override;
  bool compose() override;
  void setClearColor(const std::string& name, const ColorF& color) override;
  Point getRenderTargetSize() const override { return m_targetSize; }
  void requestScreenshot(std::optional<String> path) override;

  void setBlendState(const BlendState& state) override;
  void setRasterizerState(RasterizerPreset preset) override;
  void setDepthState(const DepthState& state) override;
  void setStencilState(const StencilState& state) override;
  void setStencilValue(std::uint8_t value) override;
  void setVertexSamplerState(std::uint32_t slot, const SamplerState& state) override;
  void setSamplerState(std::uint32_t slot, const SamplerState& state) override;
  platform::LayoutHandle inputLayout(const std::string& name) const override;
  void setInputLayout(platform::LayoutHandle layout, platform::BufferHandle vertexBuffer,
                      platform::BufferHandle indexBuffer) override;

  bool attachThread() override;
  void detachThread() override;
  void captureNextFrame() override { m_captureRequested = true; }
  bool takeCapturedFrame(platform::FrameImage& out) override;
  std::string deviceDescription() const override;
  bool isNullDevice() const override { return !m_gpu || m_gpu->isNull(); }
  std::int32_t sampleCount() const override { return m_samples; }
  void setPresentPacing(bool paced) override;
  void setTargetFPS(std::int32_t framesPerSecond) override;
  std::int32_t targetFPS() const override { return m_targetFPS; }
  void setVSync(bool on) override;
  void setStageTiming(bool on) override { m_timeStages = on; }
  FrameStageTimes lastStageTimes() const override { return m_stageTimes; }

 private:
  bool createDevice(platform::Video& video, const WindowState& state);
  void chooseMultisampling();
  bool createStateCaches();
  bool createInputLayouts();
  bool captureScreen();

  std::unique_ptr<platform::Gpu> m_gpu;
  std::vector<platform::DisplayMode> m_displayModes;  // the primary display's, read at start
  Point m_targetSize;
  std::int32_t m_samples = 1;
  std::map<std::string, ColorF> m_clearColors;
  ColorF m_mainClearColor;  // "Main"'s, kept apart so that a frame looks nothing up
  bool m_captureRequested = false;
  bool m_hasCapture = false;
  platform::FrameImage m_capture;
  bool m_screenshotRequested = false;
  String m_screenshotPath;
  Image m_screenImage;
  bool m_frameBegun = false;  // cleared and not yet presented: draws may go into it
  bool m_timeStages = false;
  std::int32_t m_targetFPS = -1;  // the display's rate
  bool m_vsync = true;
  FrameStageTimes m_stageTimes;

  platform::RasterizerHandle m_rasterizers[5] = {};
  std::optional<RasterizerPreset> m_rasterizer;
  std::map<std::string, platform::LayoutHandle> m_inputLayouts;
};

std::unique_ptr<IVoxilGraphics> CreateGraphics();

// Records `draw` with the engine's own states (no transform, alpha blending, linear sampling
// with wrapping, no stencil) whatever the game left, and gives the game its states back after:
// the GUI and the print console look and take clicks the same under any game state.
void DrawWithEngineStates(const std::function<void()>& draw);

}  // namespace vxl
