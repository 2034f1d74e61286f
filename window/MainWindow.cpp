/*
 * Implements the engine's main window over a platform video layer. CWindow keeps a WindowState
 * that the game thread reads, while each change to the real window is run on the UI thread through
 * UiCalls. init checks the configured size against the screen, creates the window and centres it.
 * update, called per frame, copies the facts the UI thread keeps current (focus, position, cursor)
 * and, after a resize request, resizes the graphics back buffer to the new client size. The Window
 * namespace is the public facade that forwards to the engine's window component and adds argument
 * checks.
 */
#include "window/MainWindow.hpp"

#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/Config.hpp"
#include "core/Notifier.hpp"
#include "core/VoxilEngine.hpp"
#include "graphics/Graphics.hpp"
#include "platform/Thread.hpp"
#include "platform/UiCalls.hpp"
#include "platform/Video.hpp"
#include "vxl/Image.hpp"
#include "vxl/Log.hpp"

namespace vxl {
namespace {

constexpr std::int32_t kDefaultWidth = 640;
constexpr std::int32_t kDefaultHeight = 480;
// Longest class name kept: a longer executable path is cut to this many characters.
constexpr std::size_t kMaxClassName = 260;
// Side of the square icon that every image is scaled to before it goes to the window system.
constexpr std::int32_t kIconSize = 32;
// A drag may not make the window smaller than this (outer size).
constexpr std::int32_t kMinOuterWidth = 20;
constexpr std::int32_t kMinOuterHeight = 80;

platform::Video& Video() { return platform::GetVideo(); }

// Runs window-system work on the UI thread, which alone may touch the window.
template <class Fn>
void OnUiThread(Fn&& fn) {
  // Callers capture locals by reference and read what fn wrote once Call returns, as init does
  // with created and display.
  platform::UiCalls::Call([&] { fn(Video()); });
}

// A configured size that cannot be a window: not positive, or beyond the screen. The first
// falls back to the default, the second is cut to the screen, and the log says which.
std::int32_t CheckedSize(const char* key, std::int32_t value, std::int32_t fallback, std::int32_t screen) {
  // Example on a 1280-wide screen: 0 becomes 640, 100000 becomes 1280, and 800 stays 800 with
  // nothing logged.
  std::int32_t used = value;
  if (value <= 0) used = fallback;
  // A screen side of 0 or less skips the cut.
  if (screen > 0 && used > screen) used = screen;
  if (used != value)
    Log(LogLevel::Warning, std::string(key) + " の値 " + std::to_string(value) + " は使えないため " +
                               std::to_string(used) + " を使います。");
  return used;
}

String ExecutablePath() {
  std::vector<char> path(4096);
  // readlink appends no terminating zero, so the returned length bounds the name; on failure the
  // name is "Voxil".
  const ssize_t length = readlink("/proc/self/exe", path.data(), path.size() - 1);
  String name = length > 0 ? Utf8ToString(std::string_view(path.data(), static_cast<std::size_t>(length)))
                           : u"Voxil";
  if (name.size() > kMaxClassName) name.resize(kMaxClassName);
  return name;
}

bool Contains(const Point& origin, const Point& size, std::int32_t x, std::int32_t y) {
  // Half-open: the right and bottom edges lie outside, so origin 0 with size 640 holds x from 0 to
  // 639.
  return x >= origin.x && x < origin.x + size.x && y >= origin.y && y < origin.y + size.y;
}

// Bordered and resizable flags of a window type.
struct Style {
  bool bordered;
  bool resizable;
};
Style StyleOf(WindowType windowType, const platform::WindowFacts& current) {
  switch (windowType) {
    case WindowType::Borderless: return {false, false};
    case WindowType::Fixed: return {true, false};
    case WindowType::Sizeable: return {true, true};
    default: return {current.bordered, current.resizable};  // recorded, style kept
  }
}

}  // namespace

CWindow::~CWindow() {
  // A confinement is in force only while m_confinement is not empty; it is lifted before the
  // window goes.
  if (!(m_confinement == Rect())) OnUiThread([](platform::Video& video) { video.confineCursor(nullptr); });
  if (m_registered) Log(LogLevel::Info, "ウィンドウクラスの登録を解除しました。");
}

bool CWindow::init() {
  IVoxilConfig* config = VoxilEngine::GetConfig();
  platform::DisplayInfo display;
  OnUiThread([&](platform::Video& video) { display = video.display(); });
  m_state.screenSize = {display.width, display.height};
  // Each side is checked on its own, so iWidth = 0 with iHeight = 300 gives 640 x 300.
  m_state.clientSize = {
      CheckedSize("Window.iWidth", config->getInt("Window.iWidth", kDefaultWidth), kDefaultWidth, display.width),
      CheckedSize("Window.iHeight", config->getInt("Window.iHeight", kDefaultHeight), kDefaultHeight,
                  display.height)};
  m_state.fullscreen = config->getBool("Window.bFullscreen", false);

  m_className = ExecutablePath();
  // A failed claim only logs a warning; start-up goes on.
  if (!platform::ClaimInstance(StringToUtf8(m_className)))
    Log(LogLevel::Warning, "アプリケーションを同時起動しています。");

  // A configured full screen starts Borderless; otherwise the window is Fixed, with a frame but
  // not resizable.
  m_state.windowType = m_state.fullscreen ? WindowType::Borderless : WindowType::Fixed;
  m_state.cursorVisible = true;
  m_title = u"Voxil App";
  // The frame is the window manager's and is known once the window is mapped; until then the
  // outer size is the client size.
  m_state.windowSize = m_state.clientSize;
  // Example: 640 x 480 on a 1280 x 1024 screen is placed at (320, 272).
  m_state.pos = {(m_state.screenSize.x - m_state.windowSize.x) / 2,
                 (m_state.screenSize.y - m_state.windowSize.y) / 2};

  m_registered = true;
  Log(LogLevel::Info, "ウィンドウクラスを登録しました。");

  platform::WindowSpec wanted;
  wanted.title = StringToUtf8(m_title);
  wanted.x = m_state.pos.x;
  wanted.y = m_state.pos.y;
  wanted.width = m_state.clientSize.x;
  wanted.height = m_state.clientSize.y;
  wanted.fullscreen = m_state.fullscreen;
  wanted.borderless = m_state.fullscreen;
  // A smaller configured window keeps its size: the limit is for later changes.
  m_minimumSize = {std::min(kMinOuterWidth, wanted.width), std::min(kMinOuterHeight, wanted.height)};
  bool created = false;
  OnUiThread([&](platform::Video& video) {
    created = video.createWindow(wanted);
    if (created) video.setMinimumClientSize(m_minimumSize.x, m_minimumSize.y);
  });
  if (!created) {
    Log(LogLevel::Error, "ウィンドウの作成時にエラーが発生しました。");
    return false;
  }
  m_handle = Video().nativeWindow();
  readFrameMetrics();
  queryTaskbar();
  // Centring uses the taskbar strip queried just before, and moves the window only when its result
  // differs from the position computed above.
  Window::CenterOnScreen();
  return true;
}

void CWindow::show() {
  OnUiThread([](platform::Video& video) { video.showWindow(); });
}

void CWindow::setTitle(const String& title) {
  // An unchanged title costs no call to the UI thread.
  if (title == m_title) return;
  m_title = title;
  const std::string utf8 = StringToUtf8(title);
  OnUiThread([&](platform::Video& video) { video.setTitle(utf8); });
}

bool CWindow::setIcon(const Image& image) {
  if (image.isEmpty()) return false;
  // Always scaled to 32 x 32 whatever the source size, so a 64 x 48 image is stretched.
  const Image icon = image.resized(kIconSize, kIconSize, Interpolation::Auto);
  if (icon.isEmpty()) {
    Log(LogLevel::Error, "アイコンの作成に失敗しました。");
    return false;
  }
  // The window system takes straight alpha; the pixels go over as they are.
  const auto* rgba = reinterpret_cast<const std::uint8_t*>(icon.data());
  bool made = false;
  OnUiThread([&](platform::Video& video) { made = video.setIcon(rgba, kIconSize, kIconSize); });
  if (!made) {
    Log(LogLevel::Error, "アイコンの作成に失敗しました。");
    return false;
  }
  m_hasIcon = true;
  return true;
}

void CWindow::setCursorPos(const Point& clientPos) {
  OnUiThread([&](platform::Video& video) { video.warpCursor(clientPos.x, clientPos.y); });
}

void CWindow::setCursorVisible(bool visible) {
  // exchange stores the new value and returns the old one, so repeating the current visibility
  // does nothing.
  if (m_state.cursorVisible.exchange(visible, std::memory_order_relaxed) == visible) return;
  OnUiThread([&](platform::Video& video) { video.setCursorShown(visible); });
}

void CWindow::setPos(const Point& pos) {
  // Ignored in full screen. An unchanged position is skipped, which keeps repeated centring cheap.
  if (m_state.fullscreen || pos == m_state.pos) return;
  m_state.pos = pos;
  OnUiThread([&](platform::Video& video) { video.setWindowPosition(pos.x, pos.y); });
}

void CWindow::readFrameMetrics() { readFrameMetrics(Video().snapshot()); }

void CWindow::readFrameMetrics(const platform::WindowFacts& facts) {
  // frameSize carries the left border as its width and the bottom border as its height.
  m_state.frameSize = {facts.borderLeft, facts.borderBottom};
  m_state.titleBarHeight = facts.borderTop;  // caption and top frame together
}

// The facts the UI thread keeps current: no waiting for it in the frame.
void CWindow::readFacts() {
  const platform::WindowFacts facts = Video().snapshot();
  m_state.minimized.store(facts.minimized, std::memory_order_relaxed);
  m_state.maximized.store(facts.maximized, std::memory_order_relaxed);
  m_state.focused.store(facts.focused, std::memory_order_relaxed);
  m_state.pos = {facts.x, facts.y};
  readFrameMetrics(facts);
  const Point outer(facts.outerWidth, facts.outerHeight);
  // "Over the window" compares screen coordinates with the outer size; "over the client" compares
  // client coordinates with the client size.
  m_state.cursorOverWindow.store(Contains(m_state.pos, outer, facts.cursorScreenX, facts.cursorScreenY),
                                 std::memory_order_relaxed);
  m_state.cursorOverClient.store(Contains({0, 0}, m_state.clientSize, facts.cursorX, facts.cursorY),
                                 std::memory_order_relaxed);
}

void CWindow::readSizes() {
  const platform::WindowFacts facts = Video().snapshot();
  m_state.windowSize = {facts.outerWidth, facts.outerHeight};
  m_state.clientSize = {facts.clientWidth, facts.clientHeight};
}

bool CWindow::update() {
  Video().refreshCursor();
  readFacts();
  // exchange clears the request at once, so a request made during this resize waits for the next
  // frame. In full screen the flag is cleared without a resize.
  if (m_resizeRequested.exchange(false) && !m_state.fullscreen) {
    readSizes();
    // The back buffer follows the client size the window system reports, which can differ from the
    // size asked for.
    if (!VoxilEngine::GetGraphics()->resize(m_state.clientSize.x, m_state.clientSize.y)) {
      Log(LogLevel::Error, "Engine::GetGraphics()->ResizeBuffer");
      return false;
    }
  }
  return true;
}

TaskbarPosition CWindow::queryTaskbar() {
  platform::DisplayInfo display;
  OnUiThread([&](platform::Video& video) { display = video.display(); });
  const std::int32_t sw = display.width, sh = display.height;
  const std::int32_t usableRight = display.usableX + display.usableWidth;
  const std::int32_t usableBottom = display.usableY + display.usableHeight;
  // The taskbar is the strip of the screen the usable area leaves out.
  Rect bar;
  // Tries top, bottom, left and right in that order, and only the first gap found counts. Example:
  // a 1280 x 1024 screen whose usable area starts at y 0 with height 984 gives the bar (0, 984,
  // 1280, 40). When the usable area is the whole screen, bar keeps its default.
  if (display.usableWidth <= 0 || display.usableHeight <= 0) bar = {};
  else if (display.usableY > 0) bar = {0, 0, sw, display.usableY};
  else if (usableBottom < sh) bar = {0, usableBottom, sw, sh - usableBottom};
  else if (display.usableX > 0) bar = {0, 0, display.usableX, sh};
  else if (usableRight < sw) bar = {usableRight, 0, sw - usableRight, sh};
  m_state.taskbarRect = bar;

  TaskbarPosition position = TaskbarPosition::Bottom;  // also where there is no taskbar
  if (bar.w > 0 && bar.h > 0) {
    // A bar narrower than the screen stands at a side; a full-width bar is at the top or bottom.
    if (bar.w < m_state.screenSize.x)
      position = bar.x <= 0 ? TaskbarPosition::Left : TaskbarPosition::Right;
    else
      position = bar.y <= 0 ? TaskbarPosition::Top : TaskbarPosition::Bottom;
  }
  m_state.taskbarPosition = position;
  return position;
}

void CWindow::destroyWindow() {
  bool destroyed = false;
  OnUiThread([&](platform::Video& video) { destroyed = video.destroyWindow(); });
  if (!destroyed) Log(LogLevel::Fail, "ウィンドウの破棄に失敗しました。");
}

void CWindow::minimize() {
  if (!m_state.fullscreen) OnUiThread([](platform::Video& video) { video.minimizeWindow(); });
}

void CWindow::restore() {
  if (!m_state.fullscreen) OnUiThread([](platform::Video& video) { video.restoreWindow(); });
}

void CWindow::maximize() {
  if (m_state.fullscreen) return;
  // Only a Sizeable window may be maximised; any other type logs and returns.
  if (m_state.windowType != WindowType::Sizeable) {
    Log(LogLevel::Fail, "ウィンドウを最大化するには、ウィドウタイプが WindowType::Sizeable でなければいけません。");
    return;
  }
  OnUiThread([](platform::Video& video) { video.maximizeWindow(); });
}

Point CWindow::outerSizeFor(const Point& clientSize) const {
  const platform::WindowFacts facts = Video().snapshot();
  // A borderless window's outer size equals its client size. Otherwise the reported borders are
  // added: 640 x 480 with borders 1, 1, 24, 1 gives 642 x 505.
  if (!facts.bordered) return clientSize;
  return {clientSize.x + facts.borderLeft + facts.borderRight, clientSize.y + facts.borderTop + facts.borderBottom};
}

void CWindow::setStyle(WindowType windowType) {
  if (windowType == m_state.windowType || m_state.fullscreen) return;
  // update first brings the position and maximised state up to date, so the restore and
  // repositioning below work from what the window has now.
  update();
  queryTaskbar();
  if (m_state.maximized) {
    OnUiThread([](platform::Video& video) { video.restoreWindow(); });
    // Polls up to 20 times at 40 ms, about 0.8 s, for the window to leave the maximised state
    // before its style changes.
    for (int i = 0; i < 20; ++i) {
      platform::SleepMilliseconds(40);
      if (!Video().snapshot().maximized) break;
    }
  }
  OnUiThread([&](platform::Video& video) {
    // For a type outside the three it knows, StyleOf keeps the window's current flags.
    const Style style = StyleOf(windowType, video.snapshot());
    video.setWindowStyle(style.bordered, style.resizable);
    video.showWindow();
  });
  m_state.windowType = windowType;
  readFrameMetrics();
  m_state.windowSize = outerSizeFor(m_state.clientSize);
  // Position and client size are copied for the lambda and applied again after the frame changed,
  // so the window keeps its recorded place and size.
  const Point pos = m_state.pos;
  const Point client = m_state.clientSize;
  OnUiThread([&](platform::Video& video) {
    video.setWindowPosition(pos.x, pos.y);
    video.setClientSize(client.x, client.y);
  });
  platform::SleepMilliseconds(250);  // the window manager applies the new frame in its own time
  // The request makes the following update read the sizes again and resize the back buffer.
  requestResize();
  update();
}

void CWindow::resize(const Point& wanted) {
  if (m_state.fullscreen) {
    Log(LogLevel::Fail, "フルスクリーンモードでは解像度を変更できません。");
    return;
  }
  if (wanted.x <= 0 || wanted.y <= 0) {
    Log(LogLevel::Fail, "ウィンドウのサイズ " + std::to_string(wanted.x) + "x" + std::to_string(wanted.y) +
                            " は使えません。");
    return;
  }
  // The window system keeps the window at its minimum size; the facts, and the centring
  // below, must have the size it really gets, not the one asked for.
  const Point size(std::max(wanted.x, m_minimumSize.x), std::max(wanted.y, m_minimumSize.y));
  // Compared after raising to the minimum, so asking for 10 x 300 while the client is already 20 x
  // 300 does nothing.
  if (size == m_state.clientSize) return;
  // State is set before the UI call, so Size() reports the new size at once, before the next
  // frame.
  m_state.windowSize = outerSizeFor(size);
  m_state.clientSize = size;
  const Point pos = m_state.pos;
  OnUiThread([&](platform::Video& video) {
    video.setWindowPosition(pos.x, pos.y);
    video.setClientSize(size.x, size.y);
  });
  // The size event asks for this too, but it may come after the next frame's update.
  requestResize();
  // Centres using the outer size just stored.
  Window::CenterOnScreen();
}

bool CWindow::setFullscreen(bool fullscreen, const Point& resolution) {
  // The same mode and resolution succeed with no work.
  if (fullscreen == m_state.fullscreen && resolution == m_state.clientSize) return true;
  IVoxilGraphics* graphics = VoxilEngine::GetGraphics();
  bool listed = false;
  // The resolution must exactly match a listed one, so 1000 x 700 fails when only 1280 x 1024 is
  // listed.
  for (const Point& size : graphics->getFullscreenResolutions()) listed = listed || size == resolution;
  if (!listed) {
    Log(LogLevel::Fail, "スクリーンモードの切り替えに対応していない解像度です。: " + std::to_string(resolution.x) +
                            "x" + std::to_string(resolution.y));
    return false;
  }
  RequestAndWait(Request::CloseSplash);
  OnUiThread([](platform::Video& video) {
    video.restoreWindow();
    video.showWindow();
  });
  platform::SleepMilliseconds(150);
  if (!graphics->changeScreenMode(fullscreen, resolution.x, resolution.y)) {
    Log(LogLevel::Error, "VoxilEngine::GetGraphics()->changeScreenMode()");
    return false;
  }
  const bool wasFullscreen = m_state.fullscreen;
  m_state.fullscreen = fullscreen;
  m_state.clientSize = resolution;
  m_resizeRequested.store(false);  // the device has the size already
  if (fullscreen) {
    m_state.windowSize = resolution;
    // In full screen the cursor is held within the client area.
    confineCursor(true);
  } else {
    confineCursor(false);
    // m_state.fullscreen is already false here, which matters because setStyle does nothing in
    // full screen.
    if (wasFullscreen) setStyle(WindowType::Fixed);
    update();
    m_state.windowSize = outerSizeFor(m_state.clientSize);
    Window::CenterOnScreen();
  }
  return true;
}

void CWindow::confineCursor(bool confine) {
  const Rect wanted = confine ? Rect(0, 0, m_state.clientSize.x, m_state.clientSize.y) : Rect();
  if (wanted == m_confinement) return;  // every frame in full screen: no work unless it changed
  bool done = false;
  OnUiThread([&](platform::Video& video) {
    const std::int32_t rect[4] = {wanted.x, wanted.y, wanted.w, wanted.h};
    done = video.confineCursor(confine ? rect : nullptr);
  });
  if (!done && confine) Log(LogLevel::Fail, "SDL_SetWindowMouseRect failed");
  // Recorded only on success, so a failed confinement leaves an empty rect and a later call tries
  // again.
  m_confinement = done ? wanted : Rect();
}

std::unique_ptr<IVoxilWindow> CreateWindow() { return std::make_unique<CWindow>(); }

namespace Window {

namespace {
IVoxilWindow* Component() { return VoxilEngine::GetWindow(); }
const WindowState& State() { return *Component()->getState(); }
}  // namespace

void SetTitle(const String& title) { Component()->setTitle(title); }
Point Size() { return State().clientSize; }
std::int32_t Width() { return Size().x; }
std::int32_t Height() { return Size().y; }
bool Focused() { return State().focused.load(std::memory_order_relaxed); }
bool IsFullscreen() { return State().fullscreen.load(std::memory_order_relaxed); }
bool Maximized() { return State().maximized.load(std::memory_order_relaxed); }
// HasFrame and IsSizeable test bits 2 and 4 of the type's numeric value rather than comparing
// types.
bool HasFrame() { return (static_cast<std::int32_t>(State().windowType) & 2) != 0; }
bool IsSizeable() { return (static_cast<std::int32_t>(State().windowType) & 4) != 0; }
const WindowState& GetState() { return State(); }
void SetPos(std::int32_t x, std::int32_t y) { Component()->setPos({x, y}); }
void SetPos(const Point& pos) { Component()->setPos(pos); }
void SetCursorVisible(bool visible) { Component()->setCursorVisible(visible); }

bool Resize(std::int32_t width, std::int32_t height) { return Resize(Point(width, height)); }

bool Resize(const Point& size) {
  IVoxilWindow* window = Component();
  if (!window) return false;
  const WindowState& state = *window->getState();
  // Checked against the screen before the component's own checks; 100000 wide on a 1280-wide
  // screen fails and leaves the window unchanged.
  if (size.x > state.screenSize.x || size.y > state.screenSize.y) {
    Log(LogLevel::Fail, "ウィンドウのサイズ " + std::to_string(size.x) + "x" + std::to_string(size.y) +
                            " は画面より大きいため使えません。");
    return false;
  }
  window->resize(size);  // logs why it cannot, in full screen or for a size below 1
  // Below the minimum the window takes the minimum, which is not the size asked for.
  return state.clientSize == size && !state.fullscreen;
}

bool SetFullscreen(bool fullscreen) {
  IVoxilWindow* window = Component();
  // Uses the current client size as the resolution, so unless the mode already matches, that size
  // must be a listed one.
  return window && window->setFullscreen(fullscreen, window->getState()->clientSize);
}

bool SetFullscreen(bool fullscreen, const Point& resolution) {
  IVoxilWindow* window = Component();
  return window && window->setFullscreen(fullscreen, resolution);
}

void SetStyle(WindowType windowType) {
  // Values outside the three types stop here, so StyleOf's fallback is reached only through the
  // component directly.
  if (windowType != WindowType::Borderless && windowType != WindowType::Fixed && windowType != WindowType::Sizeable) {
    Log(LogLevel::Fail, "ウィンドウタイプ " + std::to_string(static_cast<std::int32_t>(windowType)) + " はありません。");
    return;
  }
  if (IVoxilWindow* window = Component()) window->setStyle(windowType);
}

void SetIcon(const Image& icon) {
  if (IVoxilWindow* window = Component()) window->setIcon(icon);
}

void Minimize() {
  if (IVoxilWindow* window = Component()) window->minimize();
}

void Maximize() {
  if (IVoxilWindow* window = Component()) window->maximize();
}

void Restore() {
  if (IVoxilWindow* window = Component()) window->restore();
}

void CenterOnScreen() {
  const WindowState& state = State();
  if (state.fullscreen) return;
  const Rect bar = state.taskbarRect;
  // A top or bottom bar takes its height from the free area and a left or right bar its width; a
  // top or left bar also shifts the result past it. Example: 1280 x 1024 with no bar and a 720 x
  // 400 window gives (280, 312).
  const bool horizontal = state.taskbarPosition == TaskbarPosition::Bottom || state.taskbarPosition == TaskbarPosition::Top;
  const std::int32_t reserveX = horizontal ? 0 : bar.w;
  const std::int32_t reserveY = horizontal ? bar.h : 0;
  const std::int32_t offsetX = state.taskbarPosition == TaskbarPosition::Left ? bar.w : 0;
  const std::int32_t offsetY = state.taskbarPosition == TaskbarPosition::Top ? bar.h : 0;
  std::int32_t x = offsetX + (state.screenSize.x - reserveX - state.windowSize.x) / 2;
  std::int32_t y = offsetY + (state.screenSize.y - reserveY - state.windowSize.y) / 2;
  // Clamped so that a window larger than the free area starts at the screen's top-left corner.
  if (x < 0) x = 0;
  if (y < 0) y = 0;
  SetPos(x, y);
}

}  // namespace Window
}  // namespace vxl
