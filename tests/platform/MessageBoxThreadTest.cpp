// Message boxes asked for by the main thread are shown by the UI thread, which alone talks to
// the window system. The driver here only notes the thread each box was shown on.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/UiCalls.hpp"
#include "platform/Video.hpp"

namespace vxl::platform {
namespace {

// A Video driver in which every member does nothing or returns an empty, false or null value,
// except showMessageBox, which stores the calling thread's id. The test can then see which thread
// a box request reached without any window system present.
class BoxRecorder final : public Video {
 public:
  explicit BoxRecorder(std::atomic<std::thread::id>& shownOn) : shownOn_(shownOn) {}
  const char* name() const override { return "recorder"; }
  std::string driver() const override { return "recorder"; }
  bool init() override { return true; }
  DisplayInfo display() override { return {}; }
  bool createWindow(const WindowSpec&) override { return false; }
  bool hasWindow() const override { return false; }
  bool destroyWindow() override { return false; }
  void* nativeWindow() const override { return nullptr; }
  PumpResult pumpOne(Event&) override { return PumpResult::Empty; }
  void showWindow() override {}
  void setTitle(const std::string&) override {}
  std::string title() const override { return {}; }
  WindowFacts queryWindow() override { return {}; }
  WindowFacts snapshot() const override { return {}; }
  void setWindowPosition(std::int32_t, std::int32_t) override {}
  void setClientSize(std::int32_t, std::int32_t) override {}
  void setMinimumClientSize(std::int32_t, std::int32_t) override {}
  void setWindowStyle(bool, bool) override {}
  void minimizeWindow() override {}
  void maximizeWindow() override {}
  void restoreWindow() override {}
  bool setFullscreen(bool, const DisplayMode&) override { return false; }
  bool setIcon(const std::uint8_t*, std::int32_t, std::int32_t) override { return false; }
  void setCursorShown(bool) override {}
  void warpCursor(std::int32_t, std::int32_t) override {}
  bool confineCursor(const std::int32_t*) override { return false; }
  std::vector<DisplayMode> displayModes() override { return {}; }
  // Title and text are ignored; only the thread that ran the call is kept, and a later box would
  // overwrite it.
  void showMessageBox(const std::string&, const std::string&) override { shownOn_ = std::this_thread::get_id(); }

 private:
  // Not owned: the caller's atomic must outlive the recorder, which is why the test releases the
  // video before its locals go out of scope.
  std::atomic<std::thread::id>& shownOn_;
};

TEST(MessageBoxThreadTest, ABoxAskedForByAnotherThreadIsShownByTheUiThread) {
  const char* saved = std::getenv("VOXIL_MESSAGE_BOX");
  // Copied at once, because the unsetenv below may invalidate the pointer getenv returned.
  const std::string previous = saved ? saved : "";
  unsetenv("VOXIL_MESSAGE_BOX");  // real boxes, as a player's run has them
  std::atomic<std::thread::id> shownOn{};
  // Makes this thread the one that serves UI calls; it has to happen before the game thread asks
  // for a box, or there is no thread for the request to reach.
  UiCalls::BindToThisThread();
  UseVideo(std::make_unique<BoxRecorder>(shownOn));

  std::atomic<bool> returned{false};
  // The flag is set only after ShowMessageBox has returned, so the loop below keeps serving for as
  // long as the request may still be pending.
  std::thread game([&] {
    ShowMessageBox("アセットの生成と破棄を大量に繰り返しています。", "Voxil アセットエラー");
    returned = true;
  });
  while (!returned) {  // the UI loop, as far as boxes are concerned
    UiCalls::Serve();
    // Waiting briefly rather than spinning; the loop comes back to check the flag after each wait,
    // so it notices when the game thread's call has finished.
    UiCalls::WaitForWork(1);
  }
  game.join();
  // Equal to this thread's id only if the box ran on the serving thread, not on the game thread
  // that asked for it.
  EXPECT_EQ(shownOn.load(), std::this_thread::get_id());

  UiCalls::StopServing();
  ReleaseVideo();
  // Restored only if it was set before; an originally absent variable stays absent.
  if (saved) setenv("VOXIL_MESSAGE_BOX", previous.c_str(), 1);
}

}  // namespace
}  // namespace vxl::platform
