// A window system without a display: the window is a record in memory, events are injected by
// the caller, message boxes go to standard error. Every field starts defined.
#include <cstdio>
#include <deque>
#include <mutex>

#include "platform/Video.hpp"

namespace vxl::platform {
namespace {

// Window facts, queued events and the quit flag are shared under `m_mutex`; `inject()` appends
// events, `pumpOne()` hands them out in the order they came, and `destroyWindow()` arms the quit
// flag.
class VideoNull final : public Video {
 public:
  const char* name() const override { return "null"; }
  std::string driver() const override { return "null"; }
  bool init() override { return true; }

  // A fixed 1280×1024 display at 60 Hz, whose usable area is the whole screen from (0, 0).
  DisplayInfo display() override {
    DisplayInfo info;
    info.width = 1280;
    info.height = 1024;
    info.refreshHz = 60;
    info.usableWidth = info.width;
    info.usableHeight = info.height;
    return info;
  }

  // Fails while a window exists; the facts are reset first, so nothing of an earlier window
  // survives, and outer size equals client size because there are no borders.
  bool createWindow(const WindowSpec& wanted) override {
    if (m_hasWindow) return false;
    m_hasWindow = true;
    std::lock_guard lock(m_mutex);
    m_facts = WindowFacts{};
    m_facts.x = wanted.x;
    m_facts.y = wanted.y;
    m_facts.clientWidth = m_facts.outerWidth = wanted.width;
    m_facts.clientHeight = m_facts.outerHeight = wanted.height;
    m_facts.fullscreen = wanted.fullscreen;
    m_facts.bordered = !wanted.borderless;
    m_facts.resizable = wanted.resizable;
    m_title = wanted.title;
    return true;
  }

  bool hasWindow() const override { return m_hasWindow; }

  bool destroyWindow() override {
    if (!m_hasWindow) return false;
    m_hasWindow = false;
    std::lock_guard lock(m_mutex);
    m_quitPosted = true;
    return true;
  }

  void* nativeWindow() const override { return nullptr; }

  // Queued events come before the quit request, so events injected before `destroyWindow()` still
  // arrive ahead of Quit, which is reported once.
  PumpResult pumpOne(Event& out) override {
    std::lock_guard lock(m_mutex);
    if (!m_events.empty()) {
      out = m_events.front();
      m_events.pop_front();
      return PumpResult::Event;
    }
    if (m_quitPosted) {
      m_quitPosted = false;
      return PumpResult::Quit;
    }
    return PumpResult::Empty;
  }

  void showWindow() override {
    std::lock_guard lock(m_mutex);
    m_facts.visible = true;
    m_facts.focused = true;
  }
  void setTitle(const std::string& utf8) override { m_title = utf8; }
  std::string title() const override { return m_title; }
  WindowFacts queryWindow() override { return snapshot(); }
  WindowFacts snapshot() const override {
    std::lock_guard lock(m_mutex);
    return m_facts;
  }

  void setWindowPosition(std::int32_t x, std::int32_t y) override {
    std::lock_guard lock(m_mutex);
    m_facts.x = x;
    m_facts.y = y;
  }
  // An unchanged size returns without an event. The lock is released before `inject()`, which
  // takes the same mutex again. Example: 640×480 set to 800×600 queues Resized with x=800, y=600;
  // a second identical call queues nothing.
  void setClientSize(std::int32_t width, std::int32_t height) override {
    {
      std::lock_guard lock(m_mutex);
      if (m_facts.clientWidth == width && m_facts.clientHeight == height) return;
      m_facts.clientWidth = m_facts.outerWidth = width;
      m_facts.clientHeight = m_facts.outerHeight = height;
    }
    Event resized;
    resized.kind = EventKind::Resized;
    resized.x = width;
    resized.y = height;
    inject(resized);
  }
  void setMinimumClientSize(std::int32_t, std::int32_t) override {}
  void setWindowStyle(bool bordered, bool resizable) override {
    std::lock_guard lock(m_mutex);
    m_facts.bordered = bordered;
    m_facts.resizable = resizable;
  }
  void minimizeWindow() override { setPlacement(true, false); }
  void maximizeWindow() override { setPlacement(false, true); }
  void restoreWindow() override { setPlacement(false, false); }
  // Both directions resize to the mode through `setClientSize()`, so leaving full screen can also
  // queue a Resized event.
  bool setFullscreen(bool fullscreen, const DisplayMode& mode) override {
    {
      std::lock_guard lock(m_mutex);
      m_facts.fullscreen = fullscreen;
    }
    setClientSize(mode.width, mode.height);
    return true;
  }
  // Only the arguments are checked; the pixels are never read.
  bool setIcon(const std::uint8_t* rgba, std::int32_t width, std::int32_t height) override {
    return rgba && width > 0 && height > 0;
  }
  void setCursorShown(bool) override {}
  // There are no borders, so the screen position is the window corner plus the client offset: a
  // window at (100, 50) warped to (10, 20) gives (110, 70).
  void warpCursor(std::int32_t clientX, std::int32_t clientY) override {
    std::lock_guard lock(m_mutex);
    m_facts.cursorX = clientX;
    m_facts.cursorY = clientY;
    m_facts.cursorScreenX = m_facts.x + clientX;
    m_facts.cursorScreenY = m_facts.y + clientY;
  }
  bool confineCursor(const std::int32_t*) override { return true; }
  // The first mode matches what `display()` reports.
  std::vector<DisplayMode> displayModes() override { return {{1280, 1024, 60}, {1024, 768, 60}, {800, 600, 60}}; }

  void showMessageBox(const std::string&, const std::string&) override {
    // ShowMessageBox() has echoed the text already; nobody can answer a box here.
  }

  void inject(const Event& event) {
    std::lock_guard lock(m_mutex);
    m_events.push_back(event);
  }

 private:
  bool m_hasWindow = false;
  // Both flags are written together, so at most one is set, and restoring clears both.
  void setPlacement(bool minimized, bool maximized) {
    std::lock_guard lock(m_mutex);
    m_facts.minimized = minimized;
    m_facts.maximized = maximized;
  }

  WindowFacts m_facts{};
  std::string m_title;
  mutable std::mutex m_mutex;
  std::deque<Event> m_events;
  bool m_quitPosted = false;
};

}  // namespace

std::unique_ptr<Video> CreateNullVideo() { return std::make_unique<VideoNull>(); }

// Any driver other than the null one ignores the event without a word.
void InjectEvent(Video& nullVideo, const Event& event) {
  if (auto* null = dynamic_cast<VideoNull*>(&nullVideo)) null->inject(event);
}

}  // namespace vxl::platform
