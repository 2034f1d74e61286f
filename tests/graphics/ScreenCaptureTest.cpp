// The game's screen captures in a real window: files saved after presentation and frames kept
// in memory, read back and compared with what was drawn.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>

#include "support/EngineHarness.hpp"
#include "support/RunFolder.hpp"
#include "vxl/FileSystem.hpp"
#include "vxl/Geometry.hpp"
#include "vxl/Graphics.hpp"
#include "vxl/Image.hpp"
#include "vxl/System.hpp"
#include "vxl/Window.hpp"

namespace vxl {
namespace {

namespace fs = std::filesystem;

const Color kOrange(250, 120, 10);
const Color kTeal(0, 128, 128);

std::set<fs::path> FilesIn(const fs::path& folder) {
  std::set<fs::path> files;
  if (fs::exists(folder))
    for (const auto& entry : fs::directory_iterator(folder)) files.insert(entry.path());
  return files;
}

TEST(ScreenCapture, SaveWritesThePresentedFrameWhereTheGameSays) {
  test::RunFolder folder;
  const fs::path path = folder.path() / "shots" / "level 1" / "frame.png";  // folders not there yet
  Image frame;
  bool savedTooEarly = true;
  const int code = test::RunEngineWith([&] {
    System::Update();
    Rect(40, 60, 100, 50).draw(kOrange);
    ScreenCapture::Save(Utf8ToString(path.string()));
    ScreenCapture::Request();  // the same frame, kept in memory as well
    savedTooEarly = fs::exists(path);
    System::Update();
    frame = ScreenCapture::GetFrame();
  });
  ASSERT_EQ(code, 0);
  EXPECT_FALSE(savedTooEarly);
  ASSERT_TRUE(fs::exists(path));
  const Image saved = Image::load(Utf8ToString(path.string()));
  ASSERT_FALSE(saved.isEmpty());
  ASSERT_EQ(saved.width(), frame.width());
  ASSERT_EQ(saved.height(), frame.height());
  EXPECT_EQ(saved.at(90, 80), kOrange);
  EXPECT_EQ(saved.at(20, 20), Color(11, 22, 33));
  int different = 0;
  for (int y = 0; y < saved.height(); ++y)
    for (int x = 0; x < saved.width(); ++x) different += !(saved.at(x, y) == frame.at(x, y));
  EXPECT_EQ(different, 0);
}

TEST(ScreenCapture, SaveWithoutAPathUsesTheScreenshotFolderAndATimeName) {
  test::RunFolder folder;
  const fs::path shots = fs::path(StringToUtf8(FileSystem::InitialPath())) / "Screenshot";
  const std::set<fs::path> before = FilesIn(shots);
  std::vector<fs::path> added;
  const int code = test::RunEngineWith([&] {
    System::Update();
    Rect(0, 0, 50, 50).draw(kTeal);
    ScreenCapture::Save();
    System::Update();
    for (const fs::path& p : FilesIn(shots))
      if (!before.contains(p)) added.push_back(p);
  });
  for (const fs::path& p : added) {
    const Image image = Image::load(Utf8ToString(p.string()));
    fs::remove(p);
    EXPECT_EQ(image.at(10, 10), kTeal);
  }
  ASSERT_EQ(code, 0);
  ASSERT_EQ(added.size(), 1u);
  EXPECT_TRUE(std::regex_match(added[0].filename().string(), std::regex(R"(\d{8}-\d{6}-\d{3}\.png)")))
      << added[0];
}

TEST(ScreenCapture, GetFrameKeepsTheLastRequestedFrame) {
  test::RunFolder folder;
  Image beforeAny, pending, first, kept, second;
  const int code = test::RunEngineWith([&] {
    System::Update();
    beforeAny = ScreenCapture::GetFrame();
    Rect(0, 0, 100, 100).draw(kOrange);
    Rect(200, 200, 50, 50).draw(Color(0, 0, 255, 100));
    ScreenCapture::Request();
    pending = ScreenCapture::GetFrame();  // not presented yet
    System::Update();
    first = ScreenCapture::GetFrame();
    Rect(0, 0, 100, 100).draw(kTeal);  // not requested: the kept frame stays
    System::Update();
    kept = ScreenCapture::GetFrame();
    Rect(0, 0, 100, 100).draw(kTeal);
    ScreenCapture::Request();
    System::Update();
    second = ScreenCapture::GetFrame();
  });
  ASSERT_EQ(code, 0);
  EXPECT_TRUE(beforeAny.isEmpty());
  EXPECT_TRUE(pending.isEmpty());
  ASSERT_EQ(first.width(), 640);
  ASSERT_EQ(first.height(), 480);
  EXPECT_EQ(first.at(50, 50), kOrange);
  EXPECT_EQ(first.at(150, 50), Color(11, 22, 33));
  // Opaque, as saved screenshots are (a window buffer with alpha bits would otherwise show it).
  int opaque = 0;
  for (const Color& c : first) opaque += c.a == 255;
  EXPECT_EQ(opaque, 640 * 480);
  ASSERT_FALSE(kept.isEmpty());
  EXPECT_EQ(kept.at(50, 50), kOrange);
  ASSERT_FALSE(second.isEmpty());
  EXPECT_EQ(second.at(50, 50), kTeal);
}

// Outside a running engine the calls have nothing to capture and say so by an empty frame.
TEST(ScreenCapture, WithoutAnEngineNothingIsCaptured) {
  ScreenCapture::Request();
  ScreenCapture::Save(u"never.png");
  Graphics::SetBackground(Color(1, 2, 3));
  EXPECT_TRUE(ScreenCapture::GetFrame().isEmpty());
  EXPECT_FALSE(fs::exists("never.png"));
}

}  // namespace
}  // namespace vxl
