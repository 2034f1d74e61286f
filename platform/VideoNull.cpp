// A window system without a display: the window is a record in memory, events are injected by
// the caller, message boxes go to standard error. Every field starts defined.
#include <cstdio>
#include <deque>
#include <mutex>

#include "platform/Video.hpp"

namespace vxl::platform {
namespace {

class VideoNull final : public Video {
 public:
  const char* name() const override { return "null"; }
  std::string driver() const override { return "null"; }
  bool init() override { return true; }

  DisplayInfo display() override {
    DisplayInfo info;
    info.width = 1280;
    info.height = 1024;
    info.refreshHz = 60;
    info.usableWidth = info.width;
    info.usableHeight = info.height;
    return info;
  }

  bool createWindow(const WindowSpec& wanted) override {
    if (hasWindow_) return false;
    hasWindow_ = true;
    std::lock_guard lock(mutex_);
    facts_ = WindowFacts{};
    facts_.x = wanted.x;
    facts_.y = wanted.y;
    facts_.clientWidth = facts_.outerWidth = wanted.width;
    facts_.clientHeight = facts_.outerHeight = wanted.height;
    facts_.fullscreen = wanted.fullscreen;
    facts_.bordered = !wanted.borderless;
    facts_.resizable = wanted.resizable;
    title_ = wanted.title;
    return true;
  }

  bool hasWindow() const override { return hasWindow_; }

  bool destroyWindow() override {
    if (!hasWindow_) return false;
    hasWindow_ = false;
    std::lock_guard lock(mutex_);
    quitPosted_ = true;
    return true;
  }

  void* nativeWindow() const override { return nullptr; }

  PumpResult pumpOne(Event& out) override {
    std::lock_guard lock(mutex_);
    if (!events_.empty()) {
      out = events_.front();
      events_.pop_front();
      return PumpResult::Event;
    }
    if (quitPosted_) {
      quitPosted_ = false;
      return PumpResult::Quit;
    }
    return PumpResult::Empty;
  }

  void showWindow() override {
    std::lock_guard lock(mutex_);
    facts_.visible = true;
    facts_.focused = true;
  }
  void setTitle(const std::string& utf8) override { title_ = utf8; }
  std::string title() const override { return title_; }
  WindowFacts queryWindow() override { return snapshot(); }
  WindowFacts snapshot() const override {
    std::lock_guard lock(mutex_);
    return facts_;
  }

  void setWindowPosition(std::int32_t x, std::int32_t y) override {
    std::lock_guard lock(mutex_);
    facts_.x = x;
    facts_.y = y;
  }
  void setClientSize(std::int32_t width, std::int32_t height) override {
    {
      std::lock_guard lock(mutex_);
      if (facts_.clientWidth == width && facts_.clientHeight == height) return;
      facts_.clientWidth = facts_.outerWidth = width;
      facts_.clientHeight = facts_.outerHeight = height;
    }
    Event resized;
    resized.kind = EventKind::Resized;
    resized.x = width;
    resized.y = height;
    inject(resized);
  }
  void setMinimumClientSize(std::int32_t, std::int32_t) override {}
  void setWindowStyle(bool bordered, bool resizable) override {
    std::lock_guard lock(mutex_);
    facts_.bordered = bordered;
    facts_.resizable = resizable;
  }
  void minimizeWindow() override { setPlacement(true, false); }
  void maximizeWindow() override { setPlacement(false, true); }
  void restoreWindow() override { setPlacement(false, false); }
  bool setFullscreen(bool fullscreen, const DisplayMode& mode) override {
    {
      std::lock_guard lock(mutex_);
      facts_.fullscreen = fullscreen;
    }
    setClientSize(mode.width, mode.height);
    return true;
  }
  bool setIcon(const std::uint8_t* rgba, std::int32_t width, std::int32_t height) override {
    return rgba && width > 0 && height > 0;
  }
  void setCursorShown(bool) override {}
  void warpCursor(std::int32_t clientX, std::int32_t clientY) override {
    std::lock_guard lock(mutex_);
    facts_.cursorX = clientX;
    facts_.cursorY = clientY;
    facts_.cursorScreenX = facts_.x + clientX;
    facts_.cursorScreenY = facts_.y + clientY;
  }
  bool confineCursor(const std::int32_t*) override { return true; }
  std::vector<DisplayMode> displayModes() override { return {{1280, 1024, 60}, {1024, 768, 60}, {800, 600, 60}}; }

  void showMessageBox(const std::string&, const std::string&) override {
    // ShowMessageBox() has echoed the text already; nobody can answer a box here.
  }

  void inject(const Event& event) {
    std::lock_guard lock(mutex_);
    events_.push_back(event);
  }

 private:
  bool hasWindow_ = false;
  void setPlacement(bool minimized, bool maximized) {
    std::lock_guard lock(mutex_);
    facts_.minimized = minimized;
    facts_.maximized = maximized;
  }

  WindowFacts facts_{};
  std::string title_;
  mutable std::mutex mutex_;
  std::deque<Event> events_;
  bool quitPosted_ = false;
};

}  // namespace

std::unique_ptr<Video> CreateNullVideo() { return std::make_unique<VideoNull>(); }

void InjectEvent(Video& nullVideo, const Event& event) {
  if (auto* null = dynamic_cast<VideoNull*>(&nullVideo)) null->inject(event);
}

}  // namespace vxl::platform
