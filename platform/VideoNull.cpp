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

  bool createWindow(const WindowSpec& spec) override {
    if (hasWindow_) return false;
    hasWindow_ = true;
    facts_ = WindowFacts{};
    facts_.x = spec.x;
    facts_.y = spec.y;
    facts_.clientWidth = facts_.outerWidth = spec.width;
    facts_.clientHeight = facts_.outerHeight = spec.height;
    title_ = spec.title;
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
    facts_.visible = true;
    facts_.focused = true;
  }
  void setTitle(const std::string& utf8) override { title_ = utf8; }
  std::string title() const override { return title_; }
  WindowFacts queryWindow() override { return facts_; }

  void showMessageBox(const std::string&, const std::string&) override {
    // ShowMessageBox() has echoed the text already; nobody can answer a box here.
  }

  void inject(const Event& event) {
    std::lock_guard lock(mutex_);
    events_.push_back(event);
  }

 private:
  bool hasWindow_ = false;
  WindowFacts facts_{};
  std::string title_;
  std::mutex mutex_;
  std::deque<Event> events_;
  bool quitPosted_ = false;
};

}  // namespace

std::unique_ptr<Video> CreateNullVideo() { return std::make_unique<VideoNull>(); }

void InjectEvent(Video& nullVideo, const Event& event) {
  if (auto* null = dynamic_cast<VideoNull*>(&nullVideo)) null->inject(event);
}

}  // namespace vxl::platform
