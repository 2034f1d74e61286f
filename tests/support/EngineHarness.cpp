/*
 * Lets a test run its own code inside the engine and drive it frame by frame. RunEngine takes a
 * plain function pointer, so RunEngineWith parks the body in a file-level std::function that a
 * trampoline calls. The other helpers then advance frames with System::Update while they wait for
 * focus, wait for a condition, or capture a presented frame.
 */
#include "support/EngineHarness.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>

#include "core/VoxilEngine.hpp"
#include "graphics/Graphics.hpp"
#include "support/Process.hpp"
#include "vxl/System.hpp"
#include "vxl/Window.hpp"

namespace vxl::test {
namespace {

// Shared by every call, so one RunEngineWith must end before the next starts.
std::function<void()> gBody;

void Trampoline() { gBody(); }

}  // namespace

int RunEngineWith(std::function<void()> body) {
  gBody = std::move(body);
  const int code = RunEngine(&Trampoline);
  // Cleared so that anything the body captured is released when the run ends.
  gBody = nullptr;
  return code;
}

std::string FocusedWindow() {
  using namespace std::chrono_literals;
  EXPECT_TRUE(System::Update());
  const std::string window = WaitForWindowOf(getpid(), 5s);
  EXPECT_FALSE(window.empty());
  Shell("xdotool windowfocus --sync " + window);
  for (int i = 0; i < kEventPatience && !Window::Focused(); ++i) System::Update();
  EXPECT_TRUE(Window::Focused());
  return window;
}

bool FramesUntil(const std::function<bool()>& done, const std::function<void()>& eachFrame) {
  for (int i = 0; i < kEventPatience; ++i) {
    if (!System::Update()) return false;
    eachFrame();
    if (done()) return true;
  }
  return false;
}

platform::FrameImage PresentedFrame(const std::function<void()>& draw) {
  draw();
  // The capture must be requested before the update that presents the frame draw recorded.
  VoxilEngine::GetGraphics()->captureNextFrame();
  EXPECT_TRUE(System::Update());
  platform::FrameImage frame;
  EXPECT_TRUE(VoxilEngine::GetGraphics()->takeCapturedFrame(frame));
  return frame;
}

}  // namespace vxl::test
