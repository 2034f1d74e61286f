// The public calls of the running engine in a real window, read back from the X server, from
// the frames presented and from real X events sent with xdotool.
#include <gtest/gtest.h>

#include <unistd.h>

#include <bit>
#include <chrono>
#include <cmath>
#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>

#include "core/VoxilEngine.hpp"
#include "graphics/Graphics.hpp"
#include "support/EngineHarness.hpp"
#include "support/Process.hpp"
#include "support/RunFolder.hpp"
#include "vxl/Voxil.hpp"

namespace vxl {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using test::FocusedWindow;
using test::RunEngineWith;
using test::FramesUntil;
using test::PresentedFrame;
using test::RunFolder;
using test::Shell;

Point XClientSize(const std::string& window) {
  const std::string info = Shell("LANG=C xwininfo -id " + window);
  const auto field = [&](const std::string& name) {
    const std::size_t at = info.find(name);
    return at == std::string::npos ? -1 : std::stoi(info.substr(at + name.size()));
  };
  return {field("Width:"), field("Height:")};
}

Color PixelAt(const platform::FrameImage& frame, std::int32_t x, std::int32_t y) {
  const std::size_t i = (static_cast<std::size_t>(y) * frame.width + x) * 4;
  return {frame.rgba[i], frame.rgba[i + 1], frame.rgba[i + 2], frame.rgba[i + 3]};
}

TEST(WindowApiTest, ResizeGivesTheXServerTheClientSizeAndDrawingCoversIt) {
  RunFolder folder;
  RunEngineWith([] {
    const std::string window = FocusedWindow();
    ASSERT_TRUE(Window::Resize(800, 450));
    EXPECT_EQ(Window::Size(), Point(800, 450));
    EXPECT_TRUE(FramesUntil([&] { return XClientSize(window) == Point(800, 450); }));
    const platform::FrameImage frame =
        PresentedFrame([] { Rect(0, 0, Window::Width(), Window::Height()).draw(Color(200, 30, 40)); });
    ASSERT_EQ(frame.width, 800);
    ASSERT_EQ(frame.height, 450);
    for (const Point& p : {Point(0, 0), Point(799, 0), Point(0, 449), Point(799, 449), Point(400, 225)}) {
      const Color c = PixelAt(frame, p.x, p.y);
      EXPECT_TRUE(c.r == 200 && c.g == 30 && c.b == 40) << p.x << "," << p.y;
    }

    ASSERT_TRUE(Window::Resize(Point(500, 600)));  // taller than wide, the Point form
    EXPECT_TRUE(FramesUntil([&] { return XClientSize(window) == Point(500, 600); }));

    // Sizes that cannot be: false, and the window stays as it is.
    const Point bad[] = {{0, 300}, {300, -1}, {INT_MIN, INT_MIN}, {5000, 300}, {300, 5000}};
    for (const Point& size : bad) EXPECT_FALSE(Window::Resize(size)) << size.x << "x" << size.y;
    ASSERT_TRUE(System::Update());
    EXPECT_EQ(Window::Size(), Point(500, 600));
    EXPECT_EQ(XClientSize(window), Point(500, 600));
  });
}

TEST(WindowApiTest, StyleMinimiseRestoreAndIconDoNotDisturbTheRun) {
  RunFolder folder;
  RunEngineWith([] {
    const std::string window = FocusedWindow();
    Window::SetStyle(WindowType::Sizeable);
    EXPECT_TRUE(Window::IsSizeable());
    Window::SetStyle(static_cast<WindowType>(12345));  // not a type: nothing changes
    EXPECT_TRUE(Window::IsSizeable());
    Window::SetIcon(Image(8, 8, Color(0, 200, 0)));
    Window::SetIcon(Image());  // an empty image leaves the icon
    const std::string icon = Shell("xprop -id " + window + " -f _NET_WM_ICON 32c _NET_WM_ICON | head -c 200");
    EXPECT_NE(icon.find("= 32, 32, 4278241280"), std::string::npos) << icon;  // 0xFF00C800
    Window::Minimize();
    Window::Restore();
    EXPECT_TRUE(System::Update());
    EXPECT_FALSE(Window::IsFullscreen());
  });
}

TEST(InputApiTest, WheelStepsAndTypedTextComeFromRealXEvents) {
  RunFolder folder;
  RunEngineWith([] {
    const std::string window = FocusedWindow();
    // SetPos puts the cursor over the client area, where the wheel events go.
    Mouse::SetPos(Point(60, 70));
    EXPECT_TRUE(FramesUntil([] { return Mouse::Pos() == Point(60, 70); }));

    std::int32_t wheel = 0, wheelH = 0;
    const auto sum = [&] {
      wheel += Mouse::Wheel();
      wheelH += Mouse::WheelH();
    };
    // X buttons 4 and 5 turn the wheel up and down, 6 and 7 left and right.
    Shell("xdotool click --repeat 3 --delay 10 4 click 7 click --repeat 2 --delay 10 6");
    EXPECT_TRUE(FramesUntil([&] { return wheel == 3 && wheelH == -1; }, sum));
    Shell("xdotool click 5");
    EXPECT_TRUE(FramesUntil([&] { return wheel == 2; }, sum));
    EXPECT_EQ(wheelH, -1);

    Shell("xdotool windowfocus --sync " + window + " type --delay 20 'Hi 7'");
    String typed;
    EXPECT_TRUE(FramesUntil([&] { return typed.size() >= 4; }, [&] { typed += Input::GetChars(); }));
    EXPECT_EQ(typed, u"Hi 7");
    ASSERT_TRUE(System::Update());
    EXPECT_EQ(Input::GetChars(), u"");  // the text belongs to one frame
  });
}

TEST(InputApiTest, PadsAndTouchesThatAreNotThereReadAsNothing) {
  RunFolder folder;
  RunEngineWith([] {
    ASSERT_TRUE(System::Update());
    for (const std::int32_t index : {0, 3, -1, 4, INT_MIN, INT_MAX}) {
      EXPECT_FALSE(Gamepad::IsConnected(index)) << index;
      for (const std::int32_t button : {Gamepad::Buttons::A, Gamepad::Buttons::Right, -1, 15, 31, 32, INT_MAX}) {
        const PadButton b = Gamepad::Button(index, button);
        EXPECT_FALSE(b.pressed() || b.clicked() || b.released()) << index << " " << button;
      }
      for (const std::int32_t axis : {Gamepad::Axes::LeftX, Gamepad::Axes::TriggerRight, -1, 6, 8}) {
        EXPECT_EQ(Gamepad::Axis(index, axis), 0.0) << index << " " << axis;
      }
      Gamepad::SetVibration(index, 2.0, std::nan(""));
    }
    EXPECT_EQ(Touch::Count(), 0);
    for (const std::int32_t i : {0, -1, INT_MAX}) EXPECT_EQ(Touch::Get(i).id, 0u);
    EXPECT_TRUE(System::Update());
  });
}

TEST(InputApiTest, PadButtonsAreClickedInTheFrameTheyGoDownOnly) {
  // The state a frame hands over: now and the frame before.
  EXPECT_TRUE(PadButton(true, false).clicked());
  EXPECT_TRUE(PadButton(true, true).pressed());
  EXPECT_FALSE(PadButton(true, true).clicked());
  EXPECT_TRUE(PadButton(false, true).released());
  EXPECT_FALSE(PadButton(false, false).pressed());
}

TEST(FrameApiTest, DeltaTimeIsTheTimeBetweenUpdatesAndFpsCountsTheLastSecond) {
  RunFolder folder;
  RunEngineWith([] {
    EXPECT_EQ(Profiler::FPS(), 0);
    const Clock::time_point beforeFirst = Clock::now();
    ASSERT_TRUE(System::Update());
    EXPECT_EQ(System::DeltaTime(), 0.0);  // one update: no interval yet
    const Clock::time_point afterFirst = Clock::now();
    double sum = 0.0;
    int frames = 0;
    Clock::time_point beforeLast;
    // Two seconds and more, so that a whole second has been counted.
    while (Clock::now() - afterFirst < 2100ms) {
      beforeLast = Clock::now();
      ASSERT_TRUE(System::Update());
      ASSERT_GT(System::DeltaTime(), 0.0);
      sum += System::DeltaTime();
      ++frames;
    }
    const Clock::time_point afterLast = Clock::now();
    // The intervals add up to the time from the first update to the last one, which lies
    // between these bounds whatever the machine's load.
    const auto seconds = [](Clock::duration d) { return std::chrono::duration<double>(d).count(); };
    EXPECT_GT(sum, seconds(beforeLast - afterFirst));
    EXPECT_LT(sum, seconds(afterLast - beforeFirst));
    EXPECT_GE(Profiler::FPS(), 2);
    EXPECT_LE(Profiler::FPS(), frames);
  });
}

// Every occurrence of `from` in the bytes, in ASCII and in UTF-16BE, replaced by `to` (of the
// same length, so that the font's tables keep their offsets).
void ReplaceName(std::string& bytes, const std::string& from, const std::string& to) {
  const auto wide = [](const std::string& s) {
    std::string w;
    for (char c : s) w += std::string(1, '\0') + c;
    return w;
  };
  for (const auto& [a, b] : {std::pair{from, to}, std::pair{wide(from), wide(to)}})
    for (std::size_t at = bytes.find(a); at != std::string::npos; at = bytes.find(a, at + 1)) bytes.replace(at, a.size(), b);
}

// The built-in heavy face copied into the run folder as "my-font.otf" under a family name
// nothing on the system has.
void WriteRenamedHeavyFace(const RunFolder& folder, const std::string& family) {
  std::ifstream in(folder.engine() / "fonts/mplus/mplus-1p-heavy.otf", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  ReplaceName(bytes, "M PLUS 1", family);
  folder.writeFile("my-font.otf", bytes);
}

Image InkOf(const Font& font) {
  Image image(120, 60, Color(0, 0, 0));
  font(u"あA").drawToImage(image, Point(4, 4), Color(255, 255, 255));
  return image;
}

struct InkComparison {
  int lit = 0;        // pixels of `b` the text lit
  int differing = 0;  // pixels where the two differ
};
InkComparison Compare(const Image& a, const Image& b) {
  InkComparison result;
  for (std::int32_t y = 0; y < b.height(); ++y)
    for (std::int32_t x = 0; x < b.width(); ++x) {
      result.lit += b.at(x, y).r > 128;
      result.differing += !(a.at(x, y) == b.at(x, y));
    }
  return result;
}

TEST(FontApiTest, ARegisteredFileIsUsableByItsFaceNameAndTextDrawsIntoImages) {
  RunFolder folder;
  // Until the file is registered, a font of that name is a regular-weight stand-in.
  WriteRenamedHeavyFace(folder, "VxlTestF");
  folder.writeFile("not-a-font.ttf", "these bytes are no font");
  RunEngineWith([&] {
    ASSERT_TRUE(System::Update());
    const Image before = InkOf(Font(20, u"VxlTestF"));  // a stand-in face

    const struct {
      String path;
      bool taken;
    } cases[] = {{u"my-font.otf", true}, {u"my-font.otf", true}, {u"missing.ttf", false},
                 {u"not-a-font.ttf", false}, {u"", false}};
    for (const auto& c : cases) EXPECT_EQ(Font::Register(c.path), c.taken) << StringToUtf8(c.path);

    const InkComparison ink = Compare(before, InkOf(Font(20, u"VxlTestF")));
    EXPECT_GT(ink.lit, 40);
    EXPECT_GT(ink.differing, 40);

    // Text past the image's edges is cut off, not written outside it.
    Image small(8, 8, Color(0, 0, 0));
    Font(30)(u"WWW").drawToImage(small, Point(-10, -10), Color(255, 0, 0));
    Image empty;
    Font(30)(u"W").drawToImage(empty, Point(0, 0), Color(255, 0, 0));
    EXPECT_TRUE(empty.isEmpty());
  });
}

// Registered before any face has been asked for by name: the lookup by name, which starts later,
// still knows the file.
TEST(FontApiTest, AFileRegisteredBeforeAnyLookupByNameIsFoundByIt) {
  RunFolder folder;
  WriteRenamedHeavyFace(folder, "VxlTestG");
  RunEngineWith([&] {
    ASSERT_TRUE(Font::Register(u"my-font.otf"));
    // The built-in heavy face has the same outlines.
    const InkComparison ink = Compare(InkOf(Font(20, u"VxlTestG")), InkOf(Font(20, 6)));
    EXPECT_GT(ink.lit, 40);
    EXPECT_EQ(ink.differing, 0);
  });
}

TEST(SoundApiTest, StopPausesAndRewindsAndWaveTempoChangesTheLength) {
  RunFolder folder;
  RunEngineWith([] {
    ASSERT_TRUE(System::Update());
    const Sound sound(Wave(2.0, [](double t) { return 0.3 * std::sin(2 * 3.14159265 * 440 * t); }));
    ASSERT_TRUE(sound.play());
    EXPECT_TRUE(FramesUntil([&] { return sound.posSample() > 1000; }));
    sound.stop();
    EXPECT_FALSE(sound.isPlaying());
    EXPECT_EQ(sound.posSample(), 0u);
    ASSERT_TRUE(sound.play());
    EXPECT_TRUE(sound.isPlaying());
    sound.stop();

    const Wave tone(44100, 44100, 440.0);
    Wave faster = tone;
    faster.changeTempo(2.0);
    EXPECT_NEAR(static_cast<double>(faster.length()), 22050.0, 300.0);
    Wave higher = tone;
    higher.changePitch(12.0);
    EXPECT_NEAR(static_cast<double>(higher.length()), 44100.0, 300.0);
    Wave resampled = tone;
    resampled.changeSampleRate(22050);
    EXPECT_EQ(resampled.sampleRate(), 22050u);
    EXPECT_NEAR(static_cast<double>(resampled.length()), 22050.0, 300.0);
    Wave same = tone;
    same.changeTempo(1000.0);  // outside 0.1 ... 100: the tempo stays
    EXPECT_NEAR(static_cast<double>(same.length()), 44100.0, 300.0);
    Wave far = tone;
    far.changePitch(-400.0);  // beyond five octaves: refused, the wave stays as it was
    EXPECT_EQ(far.samples, tone.samples);
    Wave empty;
    EXPECT_TRUE(empty.changeTempo(2.0).isEmpty());
  });
}

// The engine loads its time stretcher at start-up, before the game's thread starts; the game's
// floating-point maths stays the standard one all the same.
TEST(SoundApiTest, TheGamesMathsKeepsSubnormalsAroundTheTimeStretcher) {
  RunFolder folder;
  RunEngineWith([] {
    // Compared as bits: with DAZ on, a subnormal also compares equal to 0.
    volatile double tiny = std::numeric_limits<double>::denorm_min();
    EXPECT_EQ(std::bit_cast<std::uint64_t>(tiny + tiny), 2u);
    EXPECT_EQ(Format(tiny), u"5e-324");
    Wave higher(4410, 44100, 440.0);
    higher.changePitch(12.0);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(tiny + tiny), 2u);
    EXPECT_EQ(Format(tiny), u"5e-324");
  });
}

TEST(LogApiTest, LevelsOnceOnlyTextsAndPicturesReachTheLog) {
  RunFolder folder;
  RunEngineWith([] {
    ASSERT_TRUE(System::Update());
    testing::internal::CaptureStderr();
    for (int i = 0; i < 3; ++i) LogOnce(LogLevel::App, "said once in the frame loop");
    SetLogLevel(0);
    Log(LogLevel::Info, "kept out at level 0");
    SetLogLevel(1);
    Log(LogLevel::Info, "kept at level 1");
    SetLogLevel(99);  // taken as 2: everything
    Log(LogLevel::Debug, "kept at level 2");
    SetLogLevel(1);
    LogImage(Image(4, 4, Color(255, 0, 0)), u"a red square");
    const std::string err = testing::internal::GetCapturedStderr();
    const std::size_t once = err.find("said once in the frame loop");
    ASSERT_NE(once, std::string::npos);
    EXPECT_EQ(err.find("said once in the frame loop", once + 1), std::string::npos);
    EXPECT_EQ(err.find("kept out at level 0"), std::string::npos);
    EXPECT_NE(err.find("kept at level 1"), std::string::npos);
    EXPECT_NE(err.find("kept at level 2"), std::string::npos);
    EXPECT_NE(err.find("a red square"), std::string::npos);
  });
  // The picture is in the page, inline.
  std::string page;
  for (const auto& entry : fs::directory_iterator(fs::current_path()))
    if (entry.path().string().ends_with("_log.html")) {
      std::ifstream in(entry.path());
      page.assign(std::istreambuf_iterator<char>(in), {});
    }
  const std::size_t picture = page.find("<img src=\"data:image/");
  ASSERT_NE(picture, std::string::npos);
  EXPECT_NE(page.find("a red square", picture), std::string::npos);
}

}  // namespace
}  // namespace vxl
