#include "graphics/Graphics.hpp"

#include <cmath>
#include <string>

#include "core/OptionalComponents.hpp"
#include "core/VoxilEngine.hpp"
#include "graphics/Shader.hpp"
#include "graphics/Sprite.hpp"
#include "graphics/Texture.hpp"
#include "gui/GUI.hpp"
#include "platform/UiCalls.hpp"
#include "platform/Video.hpp"
#include "vxl/Log.hpp"

namespace vxl {
namespace {

// Refresh rates count as 60 Hz within this distance (exclusive).
constexpr double kRefreshTolerance = 2.0;

// A display that does not tell its rate is taken to run at 60 Hz.
double RefreshOf(const platform::DisplayMode& mode) { return mode.refreshHz > 0 ? mode.refreshHz : 60.0; }

}  // namespace

bool CGLGraphics::init(NativeWindow, const WindowState& state, bool) {
  platform::Video& video = platform::GetVideo();
  m_gpu = platform::CreateGpu(video);
  if (!m_gpu->init(video, state.clientSize.x, state.clientSize.y)) {
    platform::ShowMessageBox("コンピューターが OpenGL 3.3 に対応していません", "初期化エラー");
    return false;
  }
  Log(LogLevel::Info, "OpenGL driver: " + m_gpu->description());
  m_targetSize = state.clientSize;
  m_displayModes = video.displayModes();  // start-up runs on the UI thread

  struct Step {
    bool (*init)();
    const char* failure;
  };
  static constexpr Step kSteps[] = {
      {[] { return VoxilEngine::GetShader()->init(); }, "シェーダマネージャーの初期化に失敗しました。"},
      {[] { return VoxilEngine::GetTexture()->init(); }, "テクスチャマネージャーの初期化に失敗しました。"},
      {[] { return VoxilEngine::GetSprite()->init(); }, "スプライトマネージャーの初期化に失敗しました。"},
      {[] { return VoxilEngine::GetMesh()->init(); }, "メッシュマネージャーの初期化に失敗しました。"},
      {[] { return VoxilEngine::GetRenderer()->init(); }, "レンダラーマネージャーの初期化に失敗しました。"},
  };
  for (const Step& step : kSteps) {
    if (!step.init()) {
      Log(LogLevel::Fail, step.failure);
      return false;
    }
  }
  if (!VoxilEngine::GetScene()->init(state.clientSize.x, state.clientSize.y)) {
    Log(LogLevel::Fail, "シーンマネージャーの初期化に失敗しました。");
    return false;
  }
  return true;
}

std::vector<Point> CGLGraphics::getFullscreenResolutions() const {
  std::vector<Point> sizes;
  for (const platform::DisplayMode& mode : m_displayModes) {
    if (std::abs(RefreshOf(mode) - 60.0) >= kRefreshTolerance) continue;
    const Point size(mode.width, mode.height);
    if (sizes.empty() || !(sizes.back() == size)) sizes.push_back(size);
  }
  return sizes;
}

bool CGLGraphics::changeScreenMode(bool fullscreen, std::int32_t width, std::int32_t height) {
  // The mode of that size nearest to 60 Hz; the first of equals wins.
  const platform::DisplayMode* chosen = nullptr;
  for (const platform::DisplayMode& mode : m_displayModes) {
    if (mode.width != width || mode.height != height) continue;
    if (!chosen || std::abs(60.0 - RefreshOf(mode)) < std::abs(60.0 - RefreshOf(*chosen))) chosen = &mode;
  }
  if (!chosen) return false;
  bool switched = false;
  const platform::DisplayMode mode = *chosen;
  platform::UiCalls::Call([&] { switched = platform::GetVideo().setFullscreen(fullscreen, mode); });
  if (!switched) {
    Log(LogLevel::Fail, "D3D11SwapChain::changeScreenMode : failed : SDL_SetWindowFullscreen()");
    return false;
  }
  m_gpu->resize(width, height);
  m_targetSize = {width, height};
  Log(LogLevel::Info, "解像度を " + std::to_string(width) + "x" + std::to_string(height) +
                          (fullscreen ? "(Fullscreen)" : "(Windowed)") + " に変更しました。");
  return true;
}

bool CGLGraphics::resize(std::int32_t width, std::int32_t height) {
  if (m_targetSize == Point(width, height)) return true;
  if (width <= 0 || height <= 0) {
    Log(LogLevel::Fail, "D3D11SwapChain::resizeWindow : failed : invalid size");
    return false;
  }
  // The window's drawable follows its client area; only the size has to be carried over when
  // the window itself is not that size yet.
  platform::UiCalls::Call([&] {
    platform::Video& video = platform::GetVideo();
    const platform::WindowFacts facts = video.snapshot();
    if (facts.clientWidth != width || facts.clientHeight != height) video.setClientSize(width, height);
  });
  m_gpu->resize(width, height);
  m_targetSize = {width, height};
  return true;
}

bool CGLGraphics::attachThread() { return m_gpu && m_gpu->attachThisThread(); }

void CGLGraphics::detachThread() {
  if (m_gpu) m_gpu->detachThisThread();
}

void CGLGraphics::beginFrame() {
  m_gpu->clear(m_clearColor[0], m_clearColor[1], m_clearColor[2], m_clearColor[3]);
}

void CGLGraphics::drawGUI() { VoxilEngine::GetGUI()->draw(); }

bool CGLGraphics::compose() { return VoxilEngine::GetSprite()->render(); }

bool CGLGraphics::present() {
  if (m_captureRequested) {
    m_captureRequested = false;
    m_hasCapture = m_gpu->readFrame(m_capture);
  }
  return m_gpu->present();
}

bool CGLGraphics::takeCapturedFrame(platform::FrameImage& out) {
  if (!m_hasCapture) return false;
  out = std::move(m_capture);
  m_capture = {};
  m_hasCapture = false;
  return true;
}

std::unique_ptr<IVoxilGraphics> CreateGraphics() { return std::make_unique<CGLGraphics>(); }

}  // namespace vxl
