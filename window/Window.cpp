/*
 * Creates the main window from the configured size and full-screen flag, centred on the display,
 * and passes later window work through platform::UiCalls::Call. Each update copies the polled
 * position, minimised, maximised and focus facts into m_state, and the Window functions read that
 * state through the engine's window.
 */
#include "window/Window.hpp"

#include "core/Config.hpp"
#include "core/VoxilEngine.hpp"
#include "platform/UiCalls.hpp"
#include "platform/Video.hpp"
#include "vxl/Log.hpp"

namespace vxl {

bool CWindow::init() {
  IVoxilConfig* config = VoxilEngine::GetConfig();
  m_state.clientSize = {config->getInt("Window.iWidth", 640), config->getInt("Window.iHeight", 480)};
  m_state.fullscreen = config->getBool("Window.bFullscreen", false);
  // Full screen picks the borderless type and a windowed start picks the fixed type, both here and
  // in the spec below.
  m_state.windowType = m_state.fullscreen ? WindowType::Borderless : WindowType::Fixed;
  m_title = u"Voxil App";

  platform::Video& video = platform::GetVideo();
  const platform::DisplayInfo display = video.display();
  m_state.screenSize = {display.width, display.height};
  m_state.windowSize = m_state.clientSize;
  // Centres the window: on a 1920x1080 display a 640x480 window starts at (640, 300); a window
  // larger than the screen gets a negative position.
  m_state.pos = {(m_state.screenSize.x - m_state.windowSize.x) / 2,
                 (m_state.screenSize.y - m_state.windowSize.y) / 2};

  platform::WindowSpec spec;
  spec.title = StringToUtf8(m_title);
  spec.x = m_state.pos.x;
  spec.y = m_state.pos.y;
  spec.width = m_state.clientSize.x;
  spec.height = m_state.clientSize.y;
  spec.fullscreen = m_state.fullscreen;
  spec.borderless = m_state.fullscreen;
  if (!video.createWindow(spec)) {
    Log(LogLevel::Error, "ウィンドウの作成時にエラーが発生しました。");
    return false;
  }
  m_handle = video.nativeWindow();
  return true;
}

void CWindow::show() {
  platform::UiCalls::Call([] { platform::GetVideo().showWindow(); });
}

void CWindow::setTitle(const String& title) {
  // An unchanged title makes no UI call.
  if (title == m_title) return;
  m_title = title;
  const std::string utf8 = StringToUtf8(title);
  platform::UiCalls::Call([&] { platform::GetVideo().setTitle(utf8); });
}

bool CWindow::update() {
  platform::WindowFacts facts;
  platform::UiCalls::Call([&] { facts = platform::GetVideo().queryWindow(); });
  m_state.pos = {facts.x, facts.y};
  m_state.minimized = facts.minimized;
  m_state.maximized = facts.maximized;
  m_state.focused = facts.focused;
  // Drops any resize request raised by requestResize since the last frame; this update always
  // returns true, so it never ends the frame loop.
  m_resizeRequested.exchange(false);
  return true;
}

void CWindow::destroyWindow() {
  bool destroyed = false;
  platform::UiCalls::Call([&] { destroyed = platform::GetVideo().destroyWindow(); });
  if (!destroyed) Log(LogLevel::Fail, "ウィンドウの破棄に失敗しました。");
}

std::unique_ptr<IVoxilWindow> CreateWindow() { return std::make_unique<CWindow>(); }

namespace Window {

void SetTitle(const String& title) { VoxilEngine::GetWindow()->setTitle(title); }
// Gives the client size set in init, since update does not refresh it.
Point Size() { return VoxilEngine::GetWindow()->getState()->clientSize; }
std::int32_t Width() { return Size().x; }
std::int32_t Height() { return Size().y; }
bool Focused() { return VoxilEngine::GetWindow()->getState()->focused.load(); }
bool IsFullscreen() { return VoxilEngine::GetWindow()->getState()->fullscreen.load(); }
const WindowState& GetState() { return *VoxilEngine::GetWindow()->getState(); }

}  // namespace Window
}  // namespace vxl
