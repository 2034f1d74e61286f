#pragma once
// The graphics device (slot 25): the GPU context on the main window, the frame's clear,
// composition and presentation with vertical sync.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Gpu.hpp"
#include "vxl/Geometry.hpp"
#include "vxl/Window.hpp"

namespace vxl {

using NativeWindow = void*;

class IVoxilGraphics {
 public:
  virtual ~IVoxilGraphics() = default;
  virtual bool init(NativeWindow window, const WindowState& state, bool windowed) = 0;
  // Screen modes: the sizes offered for full screen (about 60 Hz), the switch, and the back
  // buffer following the window's client size.
  virtual std::vector<Point> getFullscreenResolutions() const = 0;
  virtual bool changeScreenMode(bool fullscreen, std::int32_t width, std::int32_t height) = 0;
  virtual bool resize(std::int32_t width, std::int32_t height) = 0;
  virtual Point getRenderTargetSize() const = 0;
  virtual bool present() = 0;
  virtual void beginFrame() = 0;   // clears the targets to their colours
  virtual void drawGUI() = 0;
  virtual bool compose() = 0;
  // Hands the device to the calling thread, or lets go of it.
  virtual bool attachThread() = 0;
  virtual void detachThread() = 0;
  // The next present() keeps a copy of the frame it shows; takeCapturedFrame() hands it over.
  virtual void captureNextFrame() = 0;
  virtual bool takeCapturedFrame(platform::FrameImage& out) = 0;
};

class CGLGraphics final : public IVoxilGraphics {
 public:
  bool init(NativeWindow window, const WindowState& state, bool windowed) override;
  std::vector<Point> getFullscreenResolutions() const override;
  bool changeScreenMode(bool fullscreen, std::int32_t width, std::int32_t height) override;
  bool resize(std::int32_t width, std::int32_t height) override;
  Point getRenderTargetSize() const override { return m_targetSize; }
  bool present() override;
  void beginFrame() override;
  void drawGUI() override;
  bool compose() override;
  bool attachThread() override;
  void detachThread() override;
  void captureNextFrame() override { m_captureRequested = true; }
  bool takeCapturedFrame(platform::FrameImage& out) override;

 private:
  std::unique_ptr<platform::Gpu> m_gpu;
  std::vector<platform::DisplayMode> m_displayModes;  // the primary display's, read at start
  Point m_targetSize;
  float m_clearColor[4] = {11 / 255.0f, 22 / 255.0f, 33 / 255.0f, 1.0f};  // "Main"
  bool m_captureRequested = false;
  bool m_hasCapture = false;
  platform::FrameImage m_capture;
};

std::unique_ptr<IVoxilGraphics> CreateGraphics();

}  // namespace vxl
