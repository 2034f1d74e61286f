// The main window of the running engine, read back from the X server: its size from the
// configuration, bad sizes, placement, resizing with the back buffer following, full screen,
// title and icon.
#include <gtest/gtest.h>

#include <unistd.h>

#include <functional>
#include <sstream>
#include <thread>

#include "core/VoxilEngine.hpp"
#include "graphics/Graphics.hpp"
#include "support/EngineHarness.hpp"
#include "support/Process.hpp"
#include "support/RunFolder.hpp"
#include "vxl/Image.hpp"
#include "vxl/System.hpp"
#include "vxl/Window.hpp"
#include "window/MainWindow.hpp"

namespace vxl {
namespace {

using namespace std::chrono_literals;
using test::RunEngineWith;
using test::RunFolder;
using test::Shell;

const Point kScreen(1280, 1024);  // the Xvfb screen the display tests run on

// The window as the X server has it: client position on the screen and size.
struct XGeometry {
  Point pos;
  Point size;
};

XGeometry GeometryOf(const std::string& window) {
  const std::string info = Shell("LANG=C xwininfo -id " + window);
  const auto field = [&](const std::string& name) {
    const std::size_t at = info.find(name);
    return at == std::string::npos ? -99999 : std::stoi(info.substr(at + name.size()));
  };
  return {{field("Absolute upper-left X:"), field("Absolute upper-left Y:")}, {field("Width:"), field("Height:")}};
}

std::string ShownWindow() {
  EXPECT_TRUE(System::Update());
  const std::string window = test::WaitForWindowOf(getpid(), 5s);
  EXPECT_FALSE(window.empty());
  return window;
}

IVoxilWindow* TheWindow() { return VoxilEngine::GetWindow(); }

// Frames until the X server shows `size`, at most three seconds.
bool FramesUntilSize(const std::string& window, const Point& size) {
  for (int i = 0; i < 180; ++i) {
    System::Update();
    if (GeometryOf(window).size == size && Window::Size() == size) return true;
  }
  return false;
}

void WriteConfig(const RunFolder& folder, const std::string& windowSection) {
  folder.writeFile("engine/config.ini", "[Window]\n" + windowSection + "bDisplaySplash = false\n");
}

struct ConfiguredSize {
  const char* name;
  const char* section;
  Point client;  // what the window gets
};

class ConfiguredSizeTest : public ::testing::TestWithParam<ConfiguredSize> {};

TEST_P(ConfiguredSizeTest, TheWindowOpensWithAUsableClientSize) {
  RunFolder folder;
  WriteConfig(folder, GetParam().section);
  XGeometry geometry;
  Point state;
  const int code = RunEngineWith([&] {
    const std::string window = ShownWindow();
    System::Update();
    geometry = GeometryOf(window);
    state = Window::Size();
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(state, GetParam().client);
  EXPECT_EQ(geometry.size, GetParam().client);
}

// Sizes that cannot be a window fall back to the default (not positive) or are cut to the
// screen (too large); text that is no number is the default.
INSTANTIATE_TEST_SUITE_P(
    Config, ConfiguredSizeTest,
    ::testing::Values(ConfiguredSize{"Default", "", {640, 480}},
                      ConfiguredSize{"Configured", "iWidth = 800\niHeight = 600\n", {800, 600}},
                      ConfiguredSize{"WidthWithUnit", "iWidth = 800px\niHeight = 300\n", {800, 300}},
                      ConfiguredSize{"WidthIsText", "iWidth = wide\niHeight = 300\n", {640, 300}},
                      ConfiguredSize{"Zero", "iWidth = 0\niHeight = 0\n", {640, 480}},
                      ConfiguredSize{"WidthZeroOnly", "iWidth = 0\niHeight = 300\n", {640, 300}},
                      ConfiguredSize{"Negative", "iWidth = -800\niHeight = -1\n", {640, 480}},
                      ConfiguredSize{"LargerThanTheScreen", "iWidth = 100000\niHeight = 5000\n", kScreen},
                      ConfiguredSize{"Tiny", "iWidth = 1\niHeight = 1\n", {1, 1}}),
    [](const ::testing::TestParamInfo<ConfiguredSize>& info) { return std::string(info.param.name); });

TEST(WindowRunTest, OpensCentredWithTheStateOfAFixedWindow) {
  RunFolder folder;
  RunEngineWith([] {
    const std::string window = ShownWindow();
    const WindowState& state = Window::GetState();
    EXPECT_EQ(state.screenSize, kScreen);
    EXPECT_EQ(GeometryOf(window).pos, Point((1280 - 640) / 2, (1024 - 480) / 2));
    EXPECT_EQ(state.pos, GeometryOf(window).pos);  // no frame without a window manager
    EXPECT_EQ(state.windowType, WindowType::Fixed);
    EXPECT_TRUE(Window::HasFrame());
    EXPECT_FALSE(Window::IsSizeable());
    EXPECT_FALSE(Window::IsFullscreen());
    // No taskbar on this desktop.
    EXPECT_EQ(state.taskbarPosition, TaskbarPosition::Bottom);
    EXPECT_EQ(state.taskbarRect, Rect());
  });
}

TEST(WindowRunTest, SetPosMovesTheWindowAndCenterOnScreenBringsItBack) {
  RunFolder folder;
  RunEngineWith([] {
    const std::string window = ShownWindow();
    Window::SetPos(15, 25);
    System::Update();
    EXPECT_EQ(GeometryOf(window).pos, Point(15, 25));
    EXPECT_EQ(Window::GetState().pos, Point(15, 25));
    Window::CenterOnScreen();
    System::Update();
    EXPECT_EQ(GeometryOf(window).pos, Point(320, 272));
  });
}

TEST(WindowRunTest, ResizeChangesTheWindowAndTheBackBufferFollowsAtTheNextUpdate) {
  RunFolder folder;
  RunEngineWith([] {
    const std::string window = ShownWindow();
    TheWindow()->resize({720, 400});
    EXPECT_EQ(Window::Size(), Point(720, 400));
    ASSERT_TRUE(System::Update());
    EXPECT_EQ(VoxilEngine::GetGraphics()->getRenderTargetSize(), Point(720, 400));
    EXPECT_EQ(GeometryOf(window).size, Point(720, 400));
    EXPECT_EQ(GeometryOf(window).pos, Point((1280 - 720) / 2, (1024 - 400) / 2));  // centred again
    // The frame presented has the new size, all of it cleared.
    VoxilEngine::GetGraphics()->captureNextFrame();
    ASSERT_TRUE(System::Update());
    platform::FrameImage frame;
    ASSERT_TRUE(VoxilEngine::GetGraphics()->takeCapturedFrame(frame));
    EXPECT_EQ(frame.width, 720);
    EXPECT_EQ(frame.height, 400);
    const std::size_t last = frame.rgba.size() - 4;
    EXPECT_EQ(frame.rgba[last], 11);
    EXPECT_EQ(frame.rgba[last + 2], 33);

    // The same size, and sizes that cannot be, change nothing.
    TheWindow()->resize({720, 400});
    TheWindow()->resize({0, 300});
    TheWindow()->resize({-5, -5});
    System::Update();
    EXPECT_EQ(Window::Size(), Point(720, 400));
    EXPECT_EQ(GeometryOf(window).size, Point(720, 400));
  });
}

// The window system holds the window at its minimum of 20 x 80: a smaller side is raised to it
// before the answer, so that Size() and the centring have the size the window really gets, now
// and at the next frames; the answer is true only for a size the window has as asked.
TEST(WindowRunTest, ResizeBelowTheMinimumGivesTheMinimumAndSaysSo) {
  struct Case {
    Point asked;
    Point gets;
    bool answer;
  };
  const Case cases[] = {{{100, 50}, {100, 80}, false},
                        {{20, 80}, {20, 80}, true},
                        {{10, 300}, {20, 300}, false},
                        {{5, 5}, {20, 80}, false}};
  RunFolder folder;
  RunEngineWith([&] {
    const std::string window = ShownWindow();
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "Resize(" << c.asked.x << ", " << c.asked.y << ")");
      EXPECT_EQ(Window::Resize(c.asked), c.answer);
      EXPECT_EQ(Window::Size(), c.gets);
      ASSERT_TRUE(FramesUntilSize(window, c.gets)) << "the window has " << GeometryOf(window).size.x << "x"
                                                   << GeometryOf(window).size.y;
      ASSERT_TRUE(System::Update());
      EXPECT_EQ(Window::Size(), c.gets);
      EXPECT_EQ(VoxilEngine::GetGraphics()->getRenderTargetSize(), c.gets);
      EXPECT_EQ(GeometryOf(window).pos, Point((1280 - c.gets.x) / 2, (1024 - c.gets.y) / 2));
    }
  });
}

TEST(WindowRunTest, FullScreenToAListedResolutionAndBack) {
  RunFolder folder;
  RunEngineWith([] {
    const std::string window = ShownWindow();
    const std::vector<Point> listed = VoxilEngine::GetGraphics()->getFullscreenResolutions();
    ASSERT_FALSE(listed.empty());
    EXPECT_EQ(listed.front(), kScreen);  // Xvfb offers its screen size

    EXPECT_FALSE(TheWindow()->setFullscreen(true, {1000, 700}));  // not a display mode
    EXPECT_FALSE(Window::IsFullscreen());
    EXPECT_EQ(Window::Size(), Point(640, 480));

    ASSERT_TRUE(TheWindow()->setFullscreen(true, listed.front()));
    EXPECT_TRUE(Window::IsFullscreen());
    EXPECT_TRUE(FramesUntilSize(window, listed.front()));
    EXPECT_EQ(GeometryOf(window).pos, Point(0, 0));
    EXPECT_EQ(VoxilEngine::GetGraphics()->getRenderTargetSize(), listed.front());
    // In full screen the window keeps its place and size.
    TheWindow()->resize({500, 500});
    Window::SetPos(40, 40);
    System::Update();
    EXPECT_EQ(Window::Size(), listed.front());
    EXPECT_EQ(GeometryOf(window).pos, Point(0, 0));

    ASSERT_TRUE(TheWindow()->setFullscreen(false, listed.front()));
    EXPECT_FALSE(Window::IsFullscreen());
    System::Update();
    EXPECT_TRUE(System::Update());  // the run goes on
  });
}

TEST(WindowRunTest, TheTitleReachesTheXServer) {
  RunFolder folder;
  RunEngineWith([] {
    const std::string window = ShownWindow();
    EXPECT_EQ(Shell("xdotool getwindowname " + window), "Voxil App");
    Window::SetTitle(u"ブロック崩し");
    System::Update();
    EXPECT_EQ(Shell("xdotool getwindowname " + window), "ブロック崩し");
  });
}

TEST(WindowRunTest, StylesMaximiseAndTheIcon) {
  RunFolder folder;
  RunEngineWith([] {
    const std::string window = ShownWindow();
    TheWindow()->maximize();  // a Fixed window refuses
    System::Update();
    EXPECT_FALSE(Window::Maximized());
    EXPECT_EQ(GeometryOf(window).size, Point(640, 480));

    TheWindow()->setStyle(WindowType::Sizeable);
    EXPECT_TRUE(Window::IsSizeable());
    EXPECT_TRUE(Window::HasFrame());
    TheWindow()->setStyle(WindowType::Borderless);
    EXPECT_FALSE(Window::HasFrame());
    EXPECT_EQ(Window::Size(), Point(640, 480));

    EXPECT_FALSE(TheWindow()->setIcon(Image()));
    EXPECT_TRUE(TheWindow()->setIcon(Image(64, 48, Color(200, 10, 20, 255))));
    // _NET_WM_ICON holds width, height, then ARGB pixels.
    const std::string icon = Shell("xprop -id " + window + " -f _NET_WM_ICON 32c _NET_WM_ICON | head -c 200");
    EXPECT_NE(icon.find("= 32, 32, 4291299860"), std::string::npos) << icon;  // 0xFFC80A14
  });
}

}  // namespace
}  // namespace vxl
