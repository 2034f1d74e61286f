// The game program ending when it is told to, however it is told: a key behind a flood of
// pointer motion, a signal, a display that goes away, a display that is not there at all.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "support/Process.hpp"
#include "support/RealDisplay.hpp"
#include "support/RunFolder.hpp"

namespace vxl::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

std::filesystem::path Program() { return BuiltRunDir() / "blockbreaker"; }

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// A fast mouse reports a position every millisecond; the key pressed after thousands of them
// must not wait for the frames to work through them one by one.
TEST(ProgramStopTest, EscapeAfterThousandsOfPointerMotionsEndsTheRunAtOnce) {
  RunFolder folder;
  ChildProcess game(Program(), folder.path());
  const std::string window = WaitForWindowOf(game.pid(), 20s);
  ASSERT_FALSE(window.empty()) << game.errorOutput();
  Shell("xdotool windowfocus --sync " + window);
  // In batches: one command line holds a few thousand of them.
  for (int batch = 0; batch < 8; ++batch) {
    std::string flood = "xdotool";
    for (int i = 0; i < 1000; ++i) flood += " mousemove --window " + window + (i % 2 ? " 100 100" : " 300 200");
    Shell(flood + (batch == 7 ? " key Escape" : ""));
  }
  const Clock::time_point escape = Clock::now();
  const std::optional<int> code = game.wait(60s);
  const double seconds = SecondsSince(escape);
  std::printf("8000 motions, then Escape: the program ended %.3f s after the key\n", seconds);
  ASSERT_EQ(code, 0) << game.errorOutput();
  EXPECT_NE(game.errorOutput().find("System::Update() : ExitEvent EscapeKey"), std::string::npos);
  // Unmerged, the queue drains at about 800 events a second: 8000 take ten seconds.
  EXPECT_LT(seconds, 2.0);
}

struct StopSignal {
  const char* name;
  int number;
};

class ProgramSignalTest : public ::testing::TestWithParam<StopSignal> {};

// A signal is the window's close request: the game ends its run the normal way.
TEST_P(ProgramSignalTest, EndsTheRunCleanlyAsACloseRequest) {
  RunFolder folder;
  ChildProcess game(Program(), folder.path());
  ASSERT_FALSE(WaitForWindowOf(game.pid(), 20s).empty()) << game.errorOutput();
  const Clock::time_point sent = Clock::now();
  ::kill(game.pid(), GetParam().number);
  const std::optional<int> code = game.wait(20s);
  std::printf("%s: the program ended %.3f s after the signal\n", GetParam().name, SecondsSince(sent));
  ASSERT_TRUE(code.has_value()) << "the signal was ignored: " << game.errorOutput();
  EXPECT_EQ(*code, 0) << game.errorOutput();
  const std::string log = game.errorOutput();
  EXPECT_NE(log.find("終了シグナルを受け取りました。"), std::string::npos) << log;
  EXPECT_NE(log.find("System::Update() : ExitEvent CloseButton"), std::string::npos) << log;
  EXPECT_NE(log.find("エンジンを終了しました。"), std::string::npos) << log;
  ExpectRealGlDriverInLog(log);
}

INSTANTIATE_TEST_SUITE_P(Signals, ProgramSignalTest,
                         ::testing::Values(StopSignal{"SIGINT", SIGINT}, StopSignal{"SIGTERM", SIGTERM}),
                         [](const auto& info) { return std::string(info.param.name); });

// A write to a display connection whose server has gone raises SIGPIPE: the run must live on
// to report the loss (the default action ended the program without a word, now and then).
TEST(ProgramStopTest, SigpipeDoesNotEndTheRun) {
  RunFolder folder;
  ChildProcess game(Program(), folder.path());
  ASSERT_FALSE(WaitForWindowOf(game.pid(), 20s).empty()) << game.errorOutput();
  ::kill(game.pid(), SIGPIPE);
  std::this_thread::sleep_for(500ms);
  ASSERT_TRUE(game.running()) << "SIGPIPE ended the program: " << game.errorOutput();
  ::kill(game.pid(), SIGTERM);
  EXPECT_EQ(game.wait(20s), 0) << game.errorOutput();
}

// The X server goes away under the running program (a closed remote session, a crashed
// server): the run ends by itself and says why, instead of spinning on a dead connection.
TEST(ProgramStopTest, ALostDisplayEndsTheRun) {
  XServer server;
  ASSERT_FALSE(server.display().empty()) << "no private X server";
  RunFolder folder;
  ChildProcess game(Program(), folder.path(), {{"DISPLAY", server.display()}});
  ASSERT_FALSE(WaitForWindowOf(game.pid(), 20s, server.display()).empty()) << game.errorOutput();
  std::this_thread::sleep_for(200ms);  // frames on the way
  const Clock::time_point lost = Clock::now();
  server.kill();
  const std::optional<int> code = game.wait(20s);
  std::printf("display lost: the program ended %.3f s later\n", SecondsSince(lost));
  ASSERT_TRUE(code.has_value()) << "the program outlived its display: " << game.errorOutput();
  const std::string log = game.errorOutput();
  EXPECT_TRUE(*code == 0 || *code == 255) << *code << "\n" << log;
  // Said at once; the log line follows when the UI thread is not itself stuck on the connection.
  EXPECT_NE(log.find("Voxil: the connection to the display was lost."), std::string::npos) << log;
}

// No display: the start-up fails with the window's message and -1, as on a machine whose
// window cannot be created; nothing runs invisibly.
TEST(ProgramStopTest, NoDisplayFailsTheStartup) {
  RunFolder folder;
  ChildProcess game(Program(), folder.path(), {{"DISPLAY", ":2147483"}, {"VOXIL_MESSAGE_BOX", "stderr"}});
  const std::optional<int> code = game.wait(20s);
  ASSERT_TRUE(code.has_value()) << "start-up hung";
  EXPECT_EQ(*code, 255);
  const std::string log = game.errorOutput();
  EXPECT_NE(log.find("ウィンドウの初期化でエラーが発生しました。"), std::string::npos) << log;
  EXPECT_NE(log.find("[Voxil 初期化エラー] エンジンの初期化に失敗しました。"), std::string::npos) << log;
  EXPECT_EQ(log.find("メインスレッドを開始しました"), std::string::npos) << log;
  EXPECT_EQ(log.find("null"), std::string::npos) << log;
}

}  // namespace
}  // namespace vxl::test
