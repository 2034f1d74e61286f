// The game program under a real X server: how it starts, how it refuses to start, and how a
// key press or the window system's close request ends it.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <thread>

#include "support/Process.hpp"
#include "support/RealDisplay.hpp"
#include "support/RunFolder.hpp"

namespace vxl::test {
namespace {

using namespace std::chrono_literals;

// The closing text expected on standard error for every failed start-up, after the case's own box
// text.
const char* const kGeneralFailure =
    "[Voxil 初期化エラー] エンジンの初期化に失敗しました。詳細は生成されたログファイルを確認してください。";

std::filesystem::path Program() { return BuiltRunDir() / "blockbreaker"; }

// Lines that mark start-up and shutdown, in the order a normal run writes them.
const std::vector<std::string> kLifecycle = {
    "アプリケーションを開始します。",
    "エンジンを初期化します。",
    "Voxil Engine version May 2014 v2",
    "エンジンの初期化が完了しました。",
    "メインスレッドを開始しました",
    "<hr width=\"76%\">",
    "System::Update() : ExitEvent",
    "メインスレッドを終了しました",
    "ウィンドウメッセージの終了を待機中です。",
    "ウィンドウ表示を終了しました。",
    "エンジンを終了しました。",
};

// Runs the program until its window shows, does `act` to it, and checks a clean exit with the
// exit event's line.
void ExpectEndedBy(const std::function<void(const std::string& window)>& act, const std::string& exitLine) {
  RunFolder folder;
  ChildProcess game(Program(), folder.path());
  const std::string window = WaitForWindowOf(game.pid(), 10s);
  ASSERT_FALSE(window.empty()) << game.errorOutput();
  std::this_thread::sleep_for(300ms);  // a few frames
  act(window);
  // An empty result means the program was still running when the 20 s ran out.
  const std::optional<int> code = game.wait(20s);
  ASSERT_TRUE(code.has_value()) << "the program did not end";
  EXPECT_EQ(*code, 0);
  const std::string log = game.errorOutput();
  EXPECT_NE(log.find(exitLine), std::string::npos) << log;

  // The loop maps each matching line to the first mark in kLifecycle it contains and drops repeats
  // of the mark just before it. The separator line therefore counts once per run of lines, and the
  // expected order shows it twice: before and after the ExitEvent line (positions 6 and 8 of
  // twelve).
  const std::vector<std::string> lines = LinesMatching(log, kLifecycle);
  std::vector<std::string> order;
  for (const std::string& line : lines)
    for (const std::string& mark : kLifecycle)
      if (line.find(mark) != std::string::npos) {
        if (order.empty() || order.back() != mark) order.push_back(mark);
        // A line holding two marks counts only the one listed first.
        break;
      }
  const std::vector<std::string> expected = {
      kLifecycle[0], kLifecycle[1], kLifecycle[2], kLifecycle[3], kLifecycle[4], kLifecycle[5],
      kLifecycle[6], kLifecycle[5], kLifecycle[7], kLifecycle[8], kLifecycle[9], kLifecycle[10]};
  EXPECT_EQ(order, expected) << log;
  // Allows at most 16 log lines containing "] ." in a whole run.
  EXPECT_LE(LinesMatching(log, {"] ."}).size(), 16u);
}

TEST(ProgramTest, EscapeKeyEndsTheRunCleanly) {
  ExpectEndedBy(
      [](const std::string& window) {
        // Focusing with --sync first makes the Escape key go to the game window and not to
        // whatever had focus before.
        Shell("xdotool windowfocus --sync " + window + " key Escape");
      },
      "System::Update() : ExitEvent EscapeKey");
}

// The close command is supplied by the build as VXL_X_CLOSE_WINDOW and takes the window id; a
// request from the window system is logged as CloseButton.
TEST(ProgramTest, CloseRequestFromTheWindowSystemEndsTheRunCleanly) {
  ExpectEndedBy(
      [](const std::string& window) { Shell(std::string(VXL_X_CLOSE_WINDOW) + " " + window); },
      "System::Update() : ExitEvent CloseButton");
}

TEST(ProgramTest, ShowsTheClearColourAndTheGameTitle) {
  RunFolder folder;
  ChildProcess game(Program(), folder.path());
  const std::string window = WaitForWindowOf(game.pid(), 10s);
  ASSERT_FALSE(window.empty()) << game.errorOutput();
  std::this_thread::sleep_for(500ms);
  EXPECT_EQ(Shell("xdotool getwindowname " + window), "ブロック崩し");
  // The frame as the X server shows it.
  const std::string shot = (folder.path() / "shot.png").string();
  // Captures the window as the X server composes it, not as the game believes it drew it.
  Shell("/usr/bin/import -window " + window + " " + shot);
  // Above the title menu's heading the frame shows the clear colour.
  EXPECT_EQ(Shell("/usr/bin/convert " + shot + " -format '%w %h %[pixel:p{320,40}] %[pixel:p{0,0}]' info:"),
            "640 480 srgb(11,22,33) srgb(11,22,33)");
  Shell("xdotool windowfocus --sync " + window + " key Escape");
  EXPECT_EQ(game.wait(20s), 0);
  ExpectRealGlDriverInLog(game.errorOutput());
}

// A start-up that must fail: what is in the way, and the box that says so.
struct BadStart {
  const char* name;
  // Run on the fresh folder before launch to make the start-up fail.
  std::function<void(const RunFolder&)> spoil;
  // The text expected after "[Voxil エラー] " on standard error.
  const char* box;
};

class ProgramStartupTest : public ::testing::TestWithParam<BadStart> {};

TEST_P(ProgramStartupTest, FailsWithItsMessageAndExitCodeMinusOne) {
  RunFolder folder;
  GetParam().spoil(folder);
  // With stderr, box texts are written to standard error, so no window waits for a button and the
  // log can be checked.
  ChildProcess game(Program(), folder.path(), {{"VOXIL_MESSAGE_BOX", "stderr"}});
  const std::optional<int> code = game.wait(20s);
  ASSERT_TRUE(code.has_value()) << "start-up hung";
  // A process exit status keeps only 8 bits, so the program's -1 is seen as 255.
  EXPECT_EQ(*code, 255);  // -1
  const std::string log = game.errorOutput();
  EXPECT_NE(log.find(std::string("[Voxil エラー] ") + GetParam().box), std::string::npos) << log;
  EXPECT_NE(log.find("エンジンの初期化に失敗したため、アプリケーションを終了します。"), std::string::npos);
  EXPECT_NE(log.find(kGeneralFailure), std::string::npos);
  // Start-up must stop before the main thread begins.
  EXPECT_EQ(log.find("メインスレッドを開始しました"), std::string::npos);
}

void Version(const RunFolder& folder, const std::string& bytes) {
  // Replaces the version file's whole content with exactly these bytes.
  folder.writeFile("engine/VoxilVersion", bytes);
}

// Apart from the missing folder and the missing file, every case, including too few bytes, no
// bytes and a folder in the file's place, expects the same version mismatch text.
INSTANTIATE_TEST_SUITE_P(
    BadEngineFolder, ProgramStartupTest,
    ::testing::Values(
        BadStart{"NoEngineFolder", [](const RunFolder& f) { std::filesystem::remove_all(f.engine()); },
                 "engine フォルダがありません。"},
        BadStart{"EngineIsAFile",
                 [](const RunFolder& f) {
                   std::filesystem::remove_all(f.engine());
                   f.writeFile("engine", "not a folder");
                 },
                 "engine フォルダがありません。"},
        BadStart{"NoVersionFile", [](const RunFolder& f) { std::filesystem::remove(f.engine() / "VoxilVersion"); },
                 "Voxil Version Validation ファイルがありません。"},
        BadStart{"NextVersion", [](const RunFolder& f) { Version(f, std::string("\xd6\x51\x33\x01", 4)); },
                 "engine フォルダのバージョンが異なります。"},
        BadStart{"BigEndianVersion", [](const RunFolder& f) { Version(f, std::string("\x01\x33\x51\xd5", 4)); },
                 "engine フォルダのバージョンが異なります。"},
        BadStart{"ShortVersionFile", [](const RunFolder& f) { Version(f, std::string("\xd5\x51\x33", 3)); },
                 "engine フォルダのバージョンが異なります。"},
        BadStart{"EmptyVersionFile", [](const RunFolder& f) { Version(f, ""); },
                 "engine フォルダのバージョンが異なります。"},
        BadStart{"VersionIsAFolder",
                 [](const RunFolder& f) {
                   std::filesystem::remove(f.engine() / "VoxilVersion");
                   std::filesystem::create_directory(f.engine() / "VoxilVersion");
                 },
                 "engine フォルダのバージョンが異なります。"}),
    [](const ::testing::TestParamInfo<BadStart>& info) { return std::string(info.param.name); });

TEST(ProgramTest, RightVersionWithTrailingBytesStarts) {
  RunFolder folder;
  // Thirteen bytes, the first four followed by text. The run must still start, so bytes after the
  // fourth are not compared, while the three-byte case above fails.
  Version(folder, std::string("\xd5\x51\x33\x01 and more", 13));
  ChildProcess game(Program(), folder.path());
  const std::string window = WaitForWindowOf(game.pid(), 10s);
  ASSERT_FALSE(window.empty()) << game.errorOutput();
  Shell("xdotool windowfocus --sync " + window + " key Escape");
  EXPECT_EQ(game.wait(20s), 0);
}

// Without VOXIL_MESSAGE_BOX the boxes are real windows that wait for the user.
TEST(ProgramTest, StartupErrorBoxesWaitForTheUserAndThenTheProgramEnds) {
  RunFolder folder(/*withEngine=*/false);
  // Set but empty overrides any inherited setting; the test expects real box windows here, as with
  // the variable absent.
  ChildProcess game(Program(), folder.path(), {{"VOXIL_MESSAGE_BOX", ""}});
  // Boxes carry no process id; they are found by their caption.
  const auto findBox = [] {
    // Prints the id of the first window whose caption starts with "Voxil ", or nothing.
    return Shell("LANG=C.UTF-8 xwininfo -root -tree | grep '\"Voxil ' | awk '{print $1}' | head -1");
  };
  for (const char* caption : {"Voxil エラー", "Voxil 初期化エラー"}) {
    std::string box;
    // Polls for up to 200 × 50 ms = 10 s for the box to appear.
    for (int i = 0; i < 200 && (box = findBox()).empty(); ++i) std::this_thread::sleep_for(50ms);
    ASSERT_FALSE(box.empty()) << caption << " did not show: " << game.errorOutput();
    EXPECT_EQ(Shell("xdotool getwindowname " + box), caption);
    // A program still running while the box is open shows that the box blocks until the user
    // answers.
    EXPECT_TRUE(game.running()) << "the program went on without waiting for the box";
    Shell("xdotool windowfocus --sync " + box + " key Return");
    // Waits for up to 10 s for this box to go, so that the next round does not find the same
    // window again.
    for (int i = 0; i < 200 && findBox() == box; ++i) std::this_thread::sleep_for(50ms);
  }
  // The exit status is expected only after both boxes have been answered, in order.
  EXPECT_EQ(game.wait(20s), 255);
}

}  // namespace
}  // namespace vxl::test
