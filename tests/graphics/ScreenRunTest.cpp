// Screenshots taken with the PrintScreen key, pressed as a real X key, and the print console
// drawn over the frame, in a real window (Xvfb, Mesa).
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <regex>
#include <set>

#include "core/VoxilEngine.hpp"
#include "graphics/Graphics.hpp"
#include "support/EngineHarness.hpp"
#include "support/Process.hpp"
#include "support/RunFolder.hpp"
#include "vxl/FileSystem.hpp"
#include "vxl/Font.hpp"
#include "vxl/Image.hpp"
#include "vxl/Input.hpp"
#include "vxl/Print.hpp"
#include "vxl/System.hpp"
#include "vxl/Window.hpp"

namespace vxl {
namespace {

using namespace std::chrono_literals;
using test::FocusedWindow;
using test::RunEngineWith;
using test::RunFolder;
using test::Shell;
namespace fs = std::filesystem;

constexpr int kPatience = test::kEventPatience;

// Screenshots go under the folder the process started in, not the test's run folder.
fs::path ScreenshotFolder() { return fs::path(StringToUtf8(FileSystem::InitialPath())) / "Screenshot"; }

std::set<fs::path> Screenshots() {
  std::set<fs::path> files;
  if (fs::exists(ScreenshotFolder()))
    for (const auto& entry : fs::directory_iterator(ScreenshotFolder())) files.insert(entry.path());
  return files;
}

// The screenshots that appear during a test, removed at its end.
struct NewScreenshots {
  std::set<fs::path> before = Screenshots();
  std::vector<fs::path> now() const {
    std::vector<fs::path> added;
    for (const fs::path& p : Screenshots())
      if (!before.contains(p)) added.push_back(p);
    return added;
  }
  ~NewScreenshots() {
    for (const fs::path& p : now()) fs::remove(p);
  }
};

// The same picture every frame: text and a coloured bar.
void DrawScene() {
  static const Font font(20);
  font(u"スクリーンショット Screenshot").draw(40, 200, Color(255, 255, 255));
  Rect(40, 300, 200, 50).draw(Color(200, 60, 30));
}

platform::FrameImage CapturedFrame() { return test::PresentedFrame(DrawScene); }

void WriteConfig(const RunFolder& folder, const std::string& windowKeys) {
  folder.writeFile("engine/config.ini", "[Window]\nbDisplaySplash = false\n" + windowKeys);
}

TEST(ScreenRunTest, PrintScreenSavesThePresentedFrame) {
  RunFolder folder;
  WriteConfig(folder, "bSaveScreenshot = true\n");
  const NewScreenshots shots;
  RunEngineWith([&] {
    const std::string window = FocusedWindow();
    EXPECT_NE(VoxilEngine::GetGraphics()->deviceDescription().find("llvmpipe"), std::string::npos);
    const platform::FrameImage frame = CapturedFrame();
    // Held down until a frame has seen it: a press and release between two frames is not a press.
    Shell("xdotool windowfocus --sync " + window + " keydown Print");
    bool saved = false;
    for (int i = 0; i < kPatience && !saved; ++i) {
      DrawScene();
      ASSERT_TRUE(System::Update());
      saved = !shots.now().empty();
    }
    Shell("xdotool keyup Print");
    ASSERT_TRUE(saved);
    const std::vector<fs::path> files = shots.now();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_TRUE(std::regex_match(files[0].filename().string(), std::regex(R"(\d{8}-\d{6}-\d{3}\.png)")))
        << files[0];
    const Image image = Image::load(Utf8ToString(files[0].string()));
    ASSERT_EQ(image.width(), frame.width);
    ASSERT_EQ(image.height(), frame.height);
    int different = 0, opaque = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const Color c = image.at(x, y);
        const std::uint8_t* f = &frame.rgba[(static_cast<std::size_t>(y) * frame.width + x) * 4];
        different += c.r != f[0] || c.g != f[1] || c.b != f[2];
        opaque += c.a == 255;
      }
    EXPECT_EQ(different, 0);
    EXPECT_EQ(opaque, image.width() * image.height());
    // The picture is the scene, not an empty or black frame.
    EXPECT_EQ(image.at(100, 320), Color(200, 60, 30));
    EXPECT_EQ(image.at(5, 5), Color(11, 22, 33));
  });
}

TEST(ScreenRunTest, WithoutTheSettingPrintScreenSavesNothing) {
  RunFolder folder;
  WriteConfig(folder, "");
  const NewScreenshots shots;
  RunEngineWith([&] {
    const std::string window = FocusedWindow();
    Shell("xdotool windowfocus --sync " + window + " keydown Print");
    bool seen = false;
    for (int i = 0; i < kPatience && !seen; ++i) {
      ASSERT_TRUE(System::Update());
      seen = KeySnapshot.clicked();
    }
    Shell("xdotool keyup Print");
    ASSERT_TRUE(seen) << "the key reached the engine";
    // A request made at that frame would be saved at the next presentation.
    for (int i = 0; i < 3; ++i) System::Update();
    EXPECT_TRUE(shots.now().empty());
  });
}

TEST(ScreenRunTest, PrintedLinesAreDrawnInTheTopLeftCorner) {
  RunFolder folder;
  WriteConfig(folder, "");
  RunEngineWith([&] {
    ASSERT_TRUE(System::Update());
    auto inkInCorner = [](const platform::FrameImage& f, int& white, int& black) {
      white = black = 0;
      for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 200; ++x) {
          const std::uint8_t* p = &f.rgba[(static_cast<std::size_t>(y) * f.width + x) * 4];
          white += p[0] == 255 && p[1] == 255 && p[2] == 255;
          black += p[0] < 11 && p[1] < 22 && p[2] < 33;
        }
    };
    int white = 0, black = 0;
    Println(u"Hello\r");
    Print(u"コンソール");
    platform::FrameImage frame;
    VoxilEngine::GetGraphics()->captureNextFrame();
    ASSERT_TRUE(System::Update());
    ASSERT_TRUE(VoxilEngine::GetGraphics()->takeCapturedFrame(frame));
    inkInCorner(frame, white, black);
    EXPECT_GT(white, 10) << "white text";
    EXPECT_GT(black, 10) << "its black shadow";
    // Nothing drawn left of or above (10, 10).
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 10; ++x) EXPECT_EQ(frame.rgba[(static_cast<std::size_t>(y) * frame.width + x) * 4], 11);

    ClearPrint();
    VoxilEngine::GetGraphics()->captureNextFrame();
    ASSERT_TRUE(System::Update());
    ASSERT_TRUE(VoxilEngine::GetGraphics()->takeCapturedFrame(frame));
    inkInCorner(frame, white, black);
    EXPECT_EQ(white + black, 0);
  });
}

}  // namespace
}  // namespace vxl
