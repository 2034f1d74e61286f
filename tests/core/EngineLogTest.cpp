// The log, the configuration file, the profiler and the handles inside the running engine.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "LogTestSupport.hpp"
#include "core/Handle.hpp"
#include "core/VoxilEngine.hpp"
#include "support/EngineHarness.hpp"
#include "support/Process.hpp"
#include "support/RunFolder.hpp"
#include "vxl/DateTime.hpp"
#include "vxl/System.hpp"
#include "vxl/Window.hpp"

namespace vxl {
namespace {

namespace fs = std::filesystem;
using namespace test;

// Runs the whole engine with message boxes sent to stderr, inside a fresh run folder. It keeps the
// two outputs for the test's checks: stderr in errors, and the HTML log page in page.
class EngineLog : public testing::Test {
 protected:
  void SetUp() override { setenv("VOXIL_MESSAGE_BOX", "stderr", 1); }

  // Runs the engine with `body` on its main thread; returns the exit code, keeps what it wrote.
  int run(const std::function<void()>& body) {
    int code = 0;
    errors = StderrOf([&] { code = RunEngineWith(body); });
    // The page is read after the run has ended, so it holds the shutdown lines as well as the
    // closing tags.
    page = ReadBytes(LogFile());
    return code;
  }

  RunFolder folder;
  std::string errors;
  std::string page;
};

TEST_F(EngineLog, AStartWithoutConfigWritesTheDefaultsAndLogsTheRunInThePage) {
  // Removing the file makes the start write the defaults, and the window then takes its 640 by 480
  // from them.
  fs::remove(folder.engine() / "config.ini");
  Point size;
  EXPECT_EQ(run([&] {
              System::Update();
              size = Window::Size();
            }),
            0);
  EXPECT_EQ(size, Point(640, 480));
  EXPECT_TRUE(fs::exists(folder.engine() / "config.ini"));
  for (const char* line : {"<p class=\"info\">アプリケーションを開始します。</p>\n",
                           "<p class=\"info\">config が見つからなかったので、デフォルトの config を作成しました。</p>\n",
                           "<p class=\"info\">エンジンの初期化が完了しました。</p>\n",
                           "<p class=\"info\">メインスレッドを開始しました</p>\n<hr width=\"76%\">\n",
                           "<hr width=\"76%\">\n<p class=\"info\">メインスレッドを終了しました</p>\n",
                           "<p class=\"info\">エンジンを終了しました。</p>\n"})
    EXPECT_TRUE(Contains(page, line)) << line << "\n" << page;
  // The page ends with its closing tags after a normal run.
  EXPECT_TRUE(page.ends_with("</p>\n<br>\n</body>\n</html>"));
  // The start and end times, as "yyyy/M/d HH:mm:ss".
  const DateTime now = DateTime::Now();
  // The date prefix is the year and the month without padding. It should appear on exactly two
  // info lines: the start time and the end time.
  const std::string date = std::to_string(now.year) + "/" + std::to_string(now.month) + "/";
  EXPECT_EQ(Count(page, "<p class=\"info\">" + date), 2u) << page;
}

TEST_F(EngineLog, ConfiguredValuesReachTheWindow) {
  // "800px" gives a width of 800 and "wide" falls back to 480. "yes" is not read as true, so the
  // window is not fullscreen.
  WriteBytes(folder.engine() / "config.ini",
             "[Window]\niWidth = 800px\niHeight = wide\nbFullscreen = yes\nbDisplaySplash = false\n");
  Point size;
  bool fullscreen = true;
  EXPECT_EQ(run([&] {
              System::Update();
              size = Window::Size();
              fullscreen = Window::IsFullscreen();
            }),
            0);
  EXPECT_EQ(size, Point(800, 480));
  EXPECT_FALSE(fullscreen);
}

TEST_F(EngineLog, ABrokenConfigEndsTheStartWithTheGeneralFailure) {
  // A duplicate key, and a section header with no closing bracket.
  const std::string files[] = {"[Window]\niWidth = 640\niWidth = 800\n", "[Window\niWidth = 640\n"};
  for (const std::string& bytes : files) {
    WriteBytes(folder.engine() / "config.ini", bytes);
    bool ran = false;
    // The run returns -1, and the main body is never entered.
    EXPECT_EQ(run([&] { ran = true; }), -1);
    EXPECT_FALSE(ran);
    EXPECT_TRUE(Contains(errors, "[Voxil 初期化エラー] エンジンの初期化に失敗しました。詳細は生成されたログファイルを確認してください。"))
        << errors;
    EXPECT_TRUE(Contains(page, "のロードに失敗しました。</p>\n<p class=\"warning\">config の読み込みに失敗しました。</p>\n"))
        << page;
    EXPECT_TRUE(Contains(page, "<p class=\"error\">エンジンの初期化に失敗したため、アプリケーションを終了します。</p>\n"));
    EXPECT_TRUE(page.ends_with("</body>\n</html>"));
    // The broken file is never rewritten with the defaults.
    EXPECT_EQ(ReadBytes(folder.engine() / "config.ini"), bytes);
  }
}

TEST(ProgramConfig, TheGameRefusesToStartOnADuplicateKey) {
  RunFolder folder;
  WriteBytes(folder.engine() / "config.ini", "[D3D11]\nbPreloadShader = false\n[D3D11]\neDriverType = WARP\n");
  ChildProcess game(BuiltRunDir() / "blockbreaker", folder.path(), {{"VOXIL_MESSAGE_BOX", "stderr"}});
  // The game returns -1 from main, and the process status keeps only its low byte: 255.
  EXPECT_EQ(game.wait(std::chrono::seconds(30)), 255);  // -1
  const std::string errors = game.errorOutput();
  EXPECT_TRUE(Contains(errors, "のロードに失敗しました。")) << errors;
  EXPECT_TRUE(Contains(errors, "[2] config の読み込みに失敗しました。")) << errors;
  EXPECT_TRUE(Contains(errors, "[Voxil 初期化エラー] エンジンの初期化に失敗しました。")) << errors;
  const std::string page = ReadBytes(folder.path() / "blockbreaker_log.html");
  EXPECT_TRUE(Contains(page, "<p class=\"warning\">config の読み込みに失敗しました。</p>\n")) << page;
  EXPECT_TRUE(page.ends_with("</body>\n</html>"));
}

// A resource kind of the test's own, counted by the profiler like every engine kind.
HandleTable<int>* gTable = nullptr;
// Release does nothing once the fixture has cleared gTable, so probes that outlive it do no harm.
struct ProbeTag {
  static void Release(std::uint32_t id) {
    if (gTable) gTable->release(id);
  }
};
class Probe : public Resource<ProbeTag> {
 public:
  Probe() = default;
  // A probe built with false wraps id 0. That is a failed creation, and it is still counted as
  // one.
  explicit Probe(bool succeed) : Resource(succeed ? gTable->add(std::make_shared<int>(1)) : 0) {}
};

class AssetChurn : public EngineLog {
 protected:
  // The table's null entry is set before the table is published through gTable.
  AssetChurn() { table.setNull(std::make_shared<int>(0)); gTable = &table; }
  ~AssetChurn() override { gTable = nullptr; }

  // Frames in which one resource is made and the previous one let go, until Update says stop.
  int framesUntilTheEnd(int limit, bool creationsFail = false) {
    int frames = 0;
    run([&] {
      // Holds limit + 1 probes, so pop_back never runs on an empty vector within limit frames.
      std::vector<Probe> stock;  // released one per frame below
      for (int i = 0; i <= limit; ++i) stock.emplace_back(true);
      Probe current;
      while (frames < limit) {
        // Assigning a new probe releases the previous one, so each frame has one creation and one
        // release.
        current = Probe(!creationsFail);
        if (creationsFail) stock.pop_back();
        ++frames;
        if (!System::Update()) break;
      }
    });
    return frames;
  }

  HandleTable<int> table{u"Probe"};
};

TEST_F(AssetChurn, ThirtyFramesOfMakingAndReleasingEndTheRun) {
  // The first frame only makes the stock and the first current probe. The next 30 frames each make
  // one probe and release one, so Update stops the run on frame 31.
  EXPECT_EQ(framesUntilTheEnd(100), 31);  // the first update closes a frame holding only creations
  EXPECT_TRUE(Contains(errors, "[Voxil アセットエラー] アセットの生成と破棄を大量に繰り返しています。")) << errors;
  EXPECT_TRUE(Contains(page, "<p class=\"error\">アセットの生成と破棄を大量に繰り返しています。"));
}

// Every frame makes a null object (a failed creation) and releases a real one.
TEST_F(AssetChurn, FailedCreationsCountToo) {
  // From the first frame on, a null creation comes with a pop_back release, so the count starts at
  // once and the run ends at frame 30.
  EXPECT_EQ(framesUntilTheEnd(100, true), 30);
}

TEST_F(AssetChurn, TheWarningCanBeSwitchedOff) {
  WriteBytes(folder.engine() / "config.ini", "[Asset]\nbEnableWarning = false\n");
  // With the warning switched off, all 45 frames run and nothing is reported.
  EXPECT_EQ(framesUntilTheEnd(45), 45);
  EXPECT_FALSE(Contains(errors, "アセットエラー"));
}

TEST_F(AssetChurn, NullObjectsMadeByDefaultAreNotCounted) {
  int frames = 0;
  run([&] {
    std::vector<Probe> stock;
    for (int i = 0; i < 50; ++i) stock.emplace_back(true);
    while (frames < 45) {
      // A default-built probe is never counted. Only the pop_back release happens in each frame,
      // so all 45 frames run.
      Probe nothing;  // made and dropped every frame, never counted
      stock.pop_back();
      ++frames;
      if (!System::Update()) break;
    }
  });
  EXPECT_EQ(frames, 45);
}

}  // namespace
}  // namespace vxl
