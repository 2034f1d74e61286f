// The whole engine in a real window: start-up, the frame update and its exit events, the
// presented frame read back from the GPU, the request box served by the UI thread.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "core/Notifier.hpp"
#include "core/System.hpp"
#include "core/VoxilEngine.hpp"
#include "graphics/Graphics.hpp"
#include "platform/GpuWarmUp.hpp"
#include "platform/Video.hpp"
#include "support/EngineHarness.hpp"
#include "support/Process.hpp"
#include "support/RealDisplay.hpp"
#include "support/RunFolder.hpp"
#include "vxl/Graphics.hpp"
#include "vxl/System.hpp"
#include "vxl/Window.hpp"

namespace vxl {
namespace {

using test::RunEngineWith;
using test::RunFolder;

// Reports from another thread, as the window procedure does.
void ReportFromAnotherThread(std::int32_t bits) {
  std::thread([bits] { VoxilEngine::GetSystem()->reportExitEvent(bits); }).join();
}

TEST(EngineRunTest, PresentsTheClearColourEveryFrame) {
  RunFolder folder;
  platform::FrameImage frame;
  bool captured = false;
  const int code = RunEngineWith([&] {
    test::ExpectRealGlDriver();
    EXPECT_TRUE(System::Update());  // the first update shows the window and presents nothing
    EXPECT_EQ(System::FrameCount(), 1);
    VoxilEngine::GetGraphics()->captureNextFrame();
    EXPECT_TRUE(System::Update());
    captured = VoxilEngine::GetGraphics()->takeCapturedFrame(frame);
    EXPECT_EQ(System::FrameCount(), 2);
    EXPECT_TRUE(Window::GetState().clientSize == Point(640, 480));
  });
  EXPECT_EQ(code, 0);
  ASSERT_TRUE(captured);
  ASSERT_EQ(frame.width, 640);
  ASSERT_EQ(frame.height, 480);
  int wrong = 0;
  for (std::size_t i = 0; i < frame.rgba.size(); i += 4)
    wrong += frame.rgba[i] != 11 || frame.rgba[i + 1] != 22 || frame.rgba[i + 2] != 33 || frame.rgba[i + 3] != 255;
  EXPECT_EQ(wrong, 0);
}

// A rate the game chose: frames never come faster than it (a loaded machine only makes them
// slower), and DeltaTime says how long they took. Unpaced frames still measure their time.
TEST(EngineRunTest, UpdateKeepsToTheTargetFrameRate) {
  RunFolder folder;
  RunEngineWith([] {
    const auto meanDelta = [](int frames) {
      double sum = 0.0;
      for (int i = 0; i < frames; ++i) {
        EXPECT_TRUE(System::Update());
        sum += System::DeltaTime();
      }
      return sum / frames;
    };
    EXPECT_LT(System::TargetFPS(), 0);  // the display's rate
    System::SetTargetFPS(20);
    EXPECT_EQ(System::TargetFPS(), 20);
    meanDelta(2);  // the first frame at the new rate may still be an old one
    EXPECT_GE(meanDelta(10), 0.95 / 20);
    System::SetTargetFPS(0);
    EXPECT_GT(meanDelta(5), 0.0);
    System::SetTargetFPS(-7);
    EXPECT_LT(System::TargetFPS(), 0);
    Graphics::SetVSync(false);
    System::SetTargetFPS(25);
    meanDelta(2);
    EXPECT_GE(meanDelta(10), 0.95 / 25);
  });
}

TEST(EngineRunTest, TheWindowIsVisibleWhileMainRuns) {
  RunFolder folder;
  std::string window;
  RunEngineWith([&] {
    System::Update();
    window = test::WaitForWindowOf(getpid(), std::chrono::seconds(5));
  });
  EXPECT_FALSE(window.empty());
}

TEST(EngineRunTest, ExitPresentsTheFrameThenEndsEveryLaterUpdate) {
  RunFolder folder;
  const int code = RunEngineWith([] {
    ASSERT_TRUE(System::Update());
    System::Exit();
    ReportFromAnotherThread(ExitEvent::CloseButton);  // ignored after Exit()
    EXPECT_FALSE(System::Update());
    EXPECT_EQ(System::LastExitEvents(), ExitEvent::ExitRequested);
    EXPECT_EQ(System::FrameCount(), 2);  // the frame was still presented and counted
    EXPECT_FALSE(System::Update());
    EXPECT_FALSE(System::Update());
  });
  EXPECT_EQ(code, 0);
}

TEST(EngineRunTest, UnmaskedEventsShowOnceAndAreDiscarded) {
  RunFolder folder;
  RunEngineWith([] {
    ASSERT_TRUE(System::Update());
    ReportFromAnotherThread(ExitEvent::LeftClick);
    ReportFromAnotherThread(ExitEvent::Unfocus);
    EXPECT_TRUE(System::Update());
    EXPECT_EQ(System::LastExitEvents(), ExitEvent::LeftClick | ExitEvent::Unfocus);
    EXPECT_TRUE(System::Update());
    EXPECT_EQ(System::LastExitEvents(), 0);
  });
}

TEST(EngineRunTest, TheMaskChoosesWhichEventsEndTheRun) {
  RunFolder folder;
  RunEngineWith([] {
    ASSERT_TRUE(System::Update());
    System::SetExitEventMask(ExitEvent::AnyKey);
    ReportFromAnotherThread(ExitEvent::CloseButton);
    EXPECT_TRUE(System::Update());  // no longer in the mask
    ReportFromAnotherThread(ExitEvent::EscapeKey | ExitEvent::AnyKey);
    EXPECT_FALSE(System::Update());
    EXPECT_EQ(System::LastExitEvents(), ExitEvent::EscapeKey | ExitEvent::AnyKey);
  });
}

TEST(EngineRunTest, ModesCannotBeMixed) {
  RunFolder folder;
  RunEngineWith([] {
    ASSERT_TRUE(System::Update());
    EXPECT_FALSE(VoxilEngine::GetSystem()->update(true));
    EXPECT_TRUE(System::Update());  // the run itself goes on
  });
}

TEST(EngineRunTest, RequestsAreAnsweredByTheUiThread) {
  RunFolder folder;
  RunEngineWith([] {
    EXPECT_EQ(RequestAndWait(Request::CloseSplash), 0);
    EXPECT_EQ(RequestAndWait(Request::OpenWebcam), 0);  // no camera here
    EXPECT_EQ(RequestAndWait(static_cast<Request>(99)), 0);  // unknown codes are answered with 0
    EXPECT_EQ(VoxilEngine::GetNotifier()->pendingRequest(), Request::None);
    // Posted and then only watched: the main thread never serves it, so the answer can only
    // come from the UI thread's loop.
    IVoxilNotifier* box = VoxilEngine::GetNotifier();
    box->post(Request::OpenWebcam);
    PollResult result;
    for (int i = 0; i < 2000 && !(result = box->poll()).ready; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(result.ready);
    EXPECT_EQ(result.value, 0);
  });
}

// A start-up that fails after the window exists (here: the renderer's circle texture is
// missing) gives back the window and the window system, so that the same process can run the
// engine again. The failure comes from a file rather than from the GL driver: Mesa reads its
// settings once per process, so a driver made to fail would stay failed for the second run.
TEST(EngineRunTest, AFailedStartupLeavesNothingBehindForTheNextRun) {
  RunFolder folder;
  const auto circle = folder.engine() / "assets" / "circle.png";
  const auto aside = folder.path() / "circle.png";
  std::filesystem::rename(circle, aside);
  bool ran = false;
  EXPECT_EQ(RunEngineWith([&] { ran = true; }), -1);
  EXPECT_FALSE(ran);
  EXPECT_EQ(test::Shell("xdotool search --pid " + std::to_string(getpid()) + " 2>/dev/null"), "");
  std::filesystem::rename(aside, circle);
  EXPECT_EQ(RunEngineWith([&] {
              ran = true;
              test::ExpectRealGlDriver();
              EXPECT_TRUE(System::Update());
            }),
            0);
  EXPECT_TRUE(ran);
}

TEST(EngineRunTest, StartupFailsWithoutTheEngineFolderAndMainNeverRuns) {
  RunFolder folder(/*withEngine=*/false);
  bool ran = false;
  EXPECT_EQ(RunEngineWith([&] { ran = true; }), -1);
  EXPECT_FALSE(ran);
}

// The warm-up's context keeps the driver's shader compiler up until the first frame has been
// presented (the device's first program would otherwise start the compiler again), and then
// goes: a run does not keep a second connection and context for its whole length.
TEST(GpuWarmUpTest, TheWarmUpIsHeldUntilTheFirstFrameIsPresentedAndThenLetGo) {
  RunFolder folder;
  bool heldAtMain = false, heldBeforeAFrame = false, letGo = false;
  RunEngineWith([&] {
    heldAtMain = platform::GpuWarmUpHeld();
    System::Update();  // shows the window; presents nothing
    heldBeforeAFrame = platform::GpuWarmUpHeld();
    System::Update();  // the first frame
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (platform::GpuWarmUpHeld() && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    letGo = !platform::GpuWarmUpHeld();
  });
  EXPECT_TRUE(heldAtMain);
  EXPECT_TRUE(heldBeforeAFrame);
  EXPECT_TRUE(letGo);
}

// A game may end the process itself (exit() from Main), here before its first frame, while the
// UI thread, the GL warm-up and the stop-request guard still run: the process ends with the
// game's code (not in std::terminate, or in destructors run under those threads), and the log
// says so to its last line.
TEST(EngineRunTest, AGameThatCallsExitEndsTheProcessWithItsCodeAndItsLog) {
  GTEST_FLAG_SET(death_test_style, "fast");  // the child runs in this test's folder
  RunFolder folder;
  EXPECT_EXIT(RunEngineWith([] {
                System::Update();  // shows the window; presents nothing
                std::exit(3);
              }),
              testing::ExitedWithCode(3), "");
  std::ifstream log(folder.path() / "engine_run_tests_log.html");
  const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("exit() が呼ばれたため、プロセスを終了します。"), std::string::npos);
}

// The display can go away during the start-up, while the GL warm-up's own connection is still
// open: letting that connection go must end the run the engine's way, not through Xlib's
// default, which ends the process on the spot.
TEST(GpuWarmUpTest, AServerGoneBeforeTheWarmUpEndsLeavesTheProcessRunning) {
  test::XServer server;
  ASSERT_FALSE(server.display().empty()) << "no private X server";
  const char* previous = std::getenv("DISPLAY");
  const std::string saved = previous ? previous : "";
  setenv("DISPLAY", server.display().c_str(), 1);
  platform::StartGpuWarmUp();
  platform::AwaitGpuWarmUp();
  setenv("DISPLAY", saved.c_str(), 1);
  server.kill();
  platform::WatchStopRequests(60'000);  // as in a run: a broken pipe is no signal death
  platform::StopGpuWarmUp();            // writes to the dead connection
  EXPECT_TRUE(platform::DisplayLost());
  platform::StopWatchingStopRequests();
}

}  // namespace
}  // namespace vxl
