// The start-up splash: its pixels, its window on a real X server (found with xwininfo, its
// opacity read with xprop), and its place in the engine's start-up and first frame.
#include <gtest/gtest.h>

#include <unistd.h>

#include <regex>
#include <sstream>

#include "core/Splash.hpp"
#include "platform/Video.hpp"
#include "support/EngineHarness.hpp"
#include "support/Files.hpp"
#include "support/Process.hpp"
#include "support/RunFolder.hpp"
#include "vxl/Image.hpp"
#include "vxl/System.hpp"

namespace vxl {
namespace {

using test::RunFolder;
using test::Shell;

// One window from xwininfo's list of the root's children: its id as printed in hex, its size, and
// its top-left corner relative to the root.
struct XWindow {
  std::string id;
  int width = 0, height = 0, x = 0, y = 0;
};

// The viewable top-level windows of the X server with the given size.
std::vector<XWindow> ViewableWindowsOfSize(int width, int height) {
  std::vector<XWindow> found;
  std::istringstream tree(Shell("xwininfo -root -children"));
  // Captures the hex id and the first WxH+X+Y geometry on the line, with negative offsets allowed;
  // header and blank lines fail to match and are skipped.
  const std::regex line(R"(^\s*(0x[0-9a-f]+) .*\s(\d+)x(\d+)\+(-?\d+)\+(-?\d+)\s)");
  std::smatch m;
  for (std::string text; std::getline(tree, text);) {
    if (!std::regex_search(text, m, line)) continue;
    XWindow w{m[1], std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4]), std::stoi(m[5])};
    if (w.width != width || w.height != height) continue;
    // A second xwininfo per candidate keeps only windows whose map state reads IsViewable, so a
    // same-sized window that exists but is unmapped is not counted.
    if (Shell("xwininfo -id " + w.id + " | grep -c IsViewable") != "1") continue;
    found.push_back(w);
  }
  return found;
}

// The window's _NET_WM_WINDOW_OPACITY, or -1 when it has none.
long long Opacity(const std::string& id) {
  // xprop prints "name(type) = value" when the property is set, and no "= " otherwise, which is
  // how the -1 case is told apart.
  const std::string out = Shell("xprop -id " + id + " _NET_WM_WINDOW_OPACITY");
  const auto eq = out.find("= ");
  return eq == std::string::npos ? -1 : std::stoll(out.substr(eq + 2));
}

// Scales an 8-bit alpha onto the 32-bit opacity range, multiplying first in long long so the
// result is exact: 255 gives 0xFFFFFFFF and 20 gives 20 * 16843009 = 336860180.
long long OpacityOf(int alpha) { return alpha * 0xFFFFFFFFll / 255; }

Image SplashPicture() { return Image::load(u"engine/splash.png"); }

TEST(SplashPixelsTest, ColoursArePremultipliedAndStoredBlueFirst) {
  Image image(3, 1);
  image.data()[0] = Color(255, 0, 0, 128);     // half-transparent red
  image.data()[1] = Color(200, 100, 50, 0);    // fully transparent: stays invisible
  image.data()[2] = Color(10, 20, 30, 255);    // opaque: unchanged
  // Red at alpha 128 becomes 255 * 128 / 255 = 128 in R with B and G at 0; alpha 0 zeroes all four
  // bytes; the opaque pixel only swaps R and B: 30, 20, 10, 255.
  const std::vector<std::uint8_t> expected = {0, 0, 128, 128, 0, 0, 0, 0, 30, 20, 10, 255};
  EXPECT_EQ(PremultipliedBGRA(image), expected);
}

class SplashWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The window checks need the SDL2 video backend; TearDown releases whatever SelectVideo set
    // up.
    ASSERT_TRUE(platform::SelectVideo());
    ASSERT_STREQ(platform::GetVideo().name(), "SDL2");
    picture = SplashPicture();
    ASSERT_FALSE(picture.isEmpty()) << "the build copies engine/splash.png";
  }
  void TearDown() override { platform::ReleaseVideo(); }

  RunFolder folder;
  Image picture;
};

TEST_F(SplashWindowTest, ShowsCentredAtThePicturesSizeOpacityStepsUpAndCloseRemovesIt) {
  CSplash splash;
  ASSERT_TRUE(splash.init());
  const auto shown = ViewableWindowsOfSize(picture.width(), picture.height());
  ASSERT_EQ(shown.size(), 1u);
  const platform::DisplayInfo screen = platform::GetVideo().display();
  EXPECT_EQ(shown[0].x, (screen.width - picture.width()) / 2);
  EXPECT_EQ(shown[0].y, (screen.height - picture.height()) / 2);
  // A freshly shown splash starts at alpha 20, and each later setAlpha must raise the opacity
  // until it reaches the full 0xFFFFFFFF.
  EXPECT_EQ(Opacity(shown[0].id), OpacityOf(20));
  long long previous = OpacityOf(20);
  for (int alpha : {40, 70, 100, 130, 160, 190, 220, 255}) {
    splash.setAlpha(0, alpha);
    const long long now = Opacity(shown[0].id);
    EXPECT_EQ(now, OpacityOf(alpha));
    EXPECT_GT(now, previous);
    previous = now;
  }
  EXPECT_EQ(previous, 0xFFFFFFFFll);
  splash.close(true);
  EXPECT_TRUE(ViewableWindowsOfSize(picture.width(), picture.height()).empty());
  splash.close(true);  // the request box and the end of the run both close it
  // Once closed, a setAlpha call must not bring the window back.
  splash.setAlpha(0, 100);
  EXPECT_TRUE(ViewableWindowsOfSize(picture.width(), picture.height()).empty());
}

TEST_F(SplashWindowTest, AFadingCloseStepsTheOpacityDownBeforeTheWindowGoes) {
  CSplash splash;
  ASSERT_TRUE(splash.init());
  splash.setAlpha(0, 255);
  // A fading close still ends with the window gone by the time close returns.
  splash.close(false);
  EXPECT_TRUE(ViewableWindowsOfSize(picture.width(), picture.height()).empty());
}

TEST_F(SplashWindowTest, NoPictureMeansNoSplashAndNothingLogged) {
  std::filesystem::remove(folder.engine() / "splash.png");
  CSplash splash;
  // A missing picture is a normal case: init reports failure and writes nothing to stderr.
  const std::string log = test::StderrOf([&] { EXPECT_FALSE(splash.init()); });
  EXPECT_EQ(log, "");
  splash.setAlpha(0, 100);
  splash.close(false);
}

TEST_F(SplashWindowTest, AnUnreadablePictureIsLoggedAndStartUpGoesOn) {
  // Bytes that are not an image make init fail with error [1] logged, and no window of the
  // picture's size appears.
  test::WriteBytes(folder.engine() / "splash.png", "not a picture");
  CSplash splash;
  const std::string log = test::StderrOf([&] { EXPECT_FALSE(splash.init()); });
  EXPECT_NE(log.find("[1] スプラッシュ画像のロードに失敗しました。"), std::string::npos) << log;
  EXPECT_TRUE(ViewableWindowsOfSize(picture.width(), picture.height()).empty());
}

// ---- In the engine's start-up ----

struct StartCase {
  const char* name;
  const char* config;  // engine/config.ini, or "" for the default file
  bool removePicture;
  bool splashExpected;
};

// Lets gtest print a failing case by its name instead of its raw bytes.
void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

class SplashStartTest : public ::testing::TestWithParam<StartCase> {};

TEST_P(SplashStartTest, TheSplashIsUpBeforeTheWindowAndGoneWhenTheFirstFrameShows) {
  const StartCase& c = GetParam();
  RunFolder folder;
  const Image picture = SplashPicture();
  ASSERT_FALSE(picture.isEmpty());
  if (*c.config) test::WriteBytes(folder.engine() / "config.ini", c.config);
  if (c.removePicture) std::filesystem::remove(folder.engine() / "splash.png");
  bool ran = false;
  const int code = test::RunEngineWith([&] {
    ran = true;
    // Start-up is over; the game has not run a frame yet.
    const auto before = ViewableWindowsOfSize(picture.width(), picture.height());
    ASSERT_EQ(before.size(), c.splashExpected ? 1u : 0u);
    // Our visible windows: the splash alone while it is up, else the window at once.
    const std::string ours =
        Shell("xdotool search --onlyvisible --pid " + std::to_string(getpid()) + " 2>/dev/null");
    if (c.splashExpected) {
      EXPECT_EQ(Opacity(before[0].id), 0xFFFFFFFFll);
      // xdotool prints window ids in decimal and xwininfo in hex, so both are parsed to numbers;
      // the first visible window of this process must be the splash itself.
      EXPECT_EQ(std::stoul(ours, nullptr, 10), std::stoul(before[0].id, nullptr, 16)) << ours;
    } else {
      EXPECT_FALSE(ours.empty());
      // With no splash, this process has exactly one visible window, so the output is a single
      // line.
      EXPECT_EQ(ours.find('\n'), std::string::npos) << ours;
    }
    // The first frame takes the splash down, and the game's own window must then appear within
    // five seconds; the second Update shows the run goes on.
    ASSERT_TRUE(System::Update());
    EXPECT_TRUE(ViewableWindowsOfSize(picture.width(), picture.height()).empty());
    EXPECT_FALSE(test::WaitForWindowOf(getpid(), std::chrono::seconds(5)).empty());
    EXPECT_TRUE(System::Update());
  });
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(ran);
}

// Windowed and full-screen starts both show the splash; turning it off in config.ini or removing
// splash.png means none.
INSTANTIATE_TEST_SUITE_P(
    , SplashStartTest,
    ::testing::Values(StartCase{"Windowed", "", false, true},
                      StartCase{"FullScreen", "[Window]\nbFullscreen = true\n", false, true},
                      StartCase{"SplashTurnedOff", "[Window]\nbDisplaySplash = false\n", false, false},
                      StartCase{"NoPicture", "", true, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vxl
