// A running game process as the player meets it: key and button taps that come and go while
// the process is not running frames, and a stop request while an error box is open.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "support/Process.hpp"
#include "support/RealDisplay.hpp"
#include "support/RunFolder.hpp"

namespace vxl::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

const std::filesystem::path kProbe = VXL_PROBE_GAME;

// Polls until `done` holds; false after the deadline.
bool Await(const std::function<bool()>& done, std::chrono::milliseconds timeout = 20s) {
  const Clock::time_point deadline = Clock::now() + timeout;
  while (!done()) {
    if (Clock::now() > deadline) return false;
    std::this_thread::sleep_for(10ms);
  }
  return true;
}

// The process's state letter in /proc ('T' when stopped).
char StateOf(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  const std::size_t close = line.rfind(')');
  return close != std::string::npos && close + 2 < line.size() ? line[close + 2] : '?';
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The frame number of the probe's line "probe: <what> at frame N", or -1.
int FrameOf(const std::string& log, const std::string& what) {
  const std::size_t at = log.find("probe: " + what + " at frame ");
  return at == std::string::npos ? -1 : std::stoi(log.substr(at + what.size() + 17));
}

struct Tap {
  const char* name;
  const char* xdotool;  // the command that presses and releases at once
  const char* probeName;
};

class TapTest : public ::testing::TestWithParam<Tap> {};

// The tap's down and up arrive together while the process is stopped, so that both are taken
// in before one frame reads the key table: every tap still reads as clicked in one frame and
// as released in the next.
TEST_P(TapTest, ATapBetweenTwoFramesIsClickedOnceAndReleasedInTheNextFrame) {
  const Tap tap = GetParam();
  RunFolder folder;
  ChildProcess game(kProbe, folder.path());
  const std::string window = WaitForWindowOf(game.pid(), 20s);
  ASSERT_FALSE(window.empty()) << game.errorOutput();
  Shell("xdotool windowfocus --sync " + window + " mousemove --window " + window + " 50 50");
  ASSERT_TRUE(Await([&] { return Contains(game.errorOutput(), "probe: focused"); })) << game.errorOutput();
  constexpr int kTaps = 20;
  int seen = 0;
  for (int i = 1; i <= kTaps; ++i) {
    ::kill(game.pid(), SIGSTOP);
    ASSERT_TRUE(Await([&] { return StateOf(game.pid()) == 'T'; }));
    Shell(std::string("xdotool ") + tap.xdotool);
    ::kill(game.pid(), SIGCONT);
    const std::string released = std::string(tap.probeName) + " released " + std::to_string(i);
    if (!Await([&] { return Contains(game.errorOutput(), released); }, 5s)) continue;
    ++seen;
    const std::string log = game.errorOutput();
    const int clickedAt = FrameOf(log, std::string(tap.probeName) + " clicked " + std::to_string(i));
    EXPECT_EQ(FrameOf(log, released), clickedAt + 1) << "tap " << i;
  }
  std::printf("%s: %d of %d taps seen\n", tap.name, seen, kTaps);
  EXPECT_EQ(seen, kTaps) << game.errorOutput();
  ::kill(game.pid(), SIGTERM);
  EXPECT_EQ(game.wait(20s), 0) << game.errorOutput();
}

INSTANTIATE_TEST_SUITE_P(Taps, TapTest,
                         ::testing::Values(Tap{"Key", "key p", "P"}, Tap{"Button", "click 1", "LButton"}),
                         [](const auto& info) { return std::string(info.param.name); });

// SIGTERM while an error box waits for its button: the box goes, the game goes on to end its
// run the normal way, and the process ends with 0.
TEST(ProbeGameTest, AStopSignalWhileABoxIsOpenClosesItAndEndsTheRunCleanly) {
  RunFolder folder;
  ChildProcess game(kProbe, folder.path(), {{"VXL_PROBE", "box"}, {"VOXIL_MESSAGE_BOX", "window"}});
  // The box's window, by its caption (it is made by a process of its own, without a pid on it).
  const auto boxShown = [] { return !Shell("xwininfo -root -children | grep '\"Voxil probe\"'").empty(); };
  ASSERT_TRUE(Await(boxShown)) << game.errorOutput();
  ::kill(game.pid(), SIGTERM);
  const std::optional<int> code = game.wait(20s);
  const std::string log = game.errorOutput();
  ASSERT_TRUE(code.has_value()) << log;
  EXPECT_EQ(*code, 0) << log;
  EXPECT_TRUE(Contains(log, "probe: box closed")) << log;
  EXPECT_TRUE(Contains(log, "終了シグナルを受け取りました。")) << log;
  EXPECT_TRUE(Contains(log, "エンジンを終了しました。")) << log;
  EXPECT_FALSE(Contains(log, "terminate called")) << log;
  EXPECT_FALSE(boxShown());
}

// The X server dies while the game is in its loop: the run ends the normal way. The next
// System::Update() returns false, the code after the game's loop runs, the log is written out
// to its last line and the process ends with 0. (The server is killed between two frames: a
// server that dies in the middle of a GL call can leave the driver with a window of any size.)
// A game that lets no exit event end its frames ends too: nothing can be shown any more.
class LostDisplayTest : public ::testing::TestWithParam<const char*> {};

TEST_P(LostDisplayTest, EndsTheRunThroughTheGamesOwnEnd) {
  XServer server;
  ASSERT_FALSE(server.display().empty()) << "no private X server";
  RunFolder folder;
  ChildProcess game(kProbe, folder.path(),
                    {{"DISPLAY", server.display()}, {"VXL_PROBE", "pause"}, {"VXL_PROBE_EXIT_MASK", GetParam()}});
  ASSERT_TRUE(Await([&] { return std::filesystem::exists(folder.path() / "looping") || !game.running(); }, 60s));
  ASSERT_TRUE(game.running()) << game.errorOutput();
  server.kill();
  folder.writeFile("go-on", "1");
  const std::optional<int> code = game.wait(60s);
  const std::string output = game.errorOutput();
  ASSERT_TRUE(code.has_value()) << "the program outlived its display: " << output;
  EXPECT_EQ(*code, 0) << output;
  EXPECT_FALSE(Contains(output, "the run did not end after a stop request")) << output;
  EXPECT_TRUE(std::filesystem::exists(folder.path() / "after-loop")) << output;
  std::ifstream file(folder.path() / "probe_game_log.html");
  std::stringstream html;
  html << file.rdbuf();
  // Every line said on standard error is in the log too, up to the engine's last words.
  for (const char* line : {"Video driver: x11", "メインスレッドを開始しました", "ディスプレイとの接続が切れました。アプリケーションを終了します。",
                           "System::Update() : ExitEvent CloseButton", "メインスレッドを終了しました",
                           "ウィンドウ表示を終了しました。", "エンジンを終了しました。"})
    EXPECT_TRUE(Contains(html.str(), line)) << line << "\n" << html.str();
  ExpectRealGlDriverInLog(output);
}

INSTANTIATE_TEST_SUITE_P(ExitEventMask, LostDisplayTest, ::testing::Values("3", "0"),
                         [](const auto& info) { return std::string(info.param) == "0" ? "NoExitEvent" : "Default"; });

}  // namespace
}  // namespace vxl::test
