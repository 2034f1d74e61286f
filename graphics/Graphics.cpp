#include "graphics/Graphics.hpp"

#include "core/OptionalComponents.hpp"
#include "core/VoxilEngine.hpp"
#include "graphics/Shader.hpp"
#include "graphics/Sprite.hpp"
#include "graphics/Texture.hpp"
#include "gui/GUI.hpp"
#include "platform/Video.hpp"
#include "vxl/Log.hpp"

namespace vxl {

bool CGLGraphics::init(NativeWindow, const WindowState& state, bool) {
  platform::Video& video = platform::GetVideo();
  m_gpu = platform::CreateGpu(video);
  if (!m_gpu->init(video, state.clientSize.x, state.clientSize.y)) {
    platform::ShowMessageBox("コンピューターが OpenGL 3.3 に対応していません", "初期化エラー");
    return false;
  }
  Log(LogLevel::Info, "OpenGL driver: " + m_gpu->description());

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
