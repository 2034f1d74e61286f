#include "support/EngineHarness.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>

#include "support/Process.hpp"
#include "vxl/System.hpp"
#include "vxl/Window.hpp"

namespace vxl::test {
namespace {

std::function<void()> gBody;

void Trampoline() { gBody(); }

}  // namespace

int RunEngineWith(std::function<void()> body) {
  gBody = std::move(body);
  const int code = RunEngine(&Trampoline);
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

}  // namespace vxl::test
