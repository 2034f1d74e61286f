// The download and browser calls inside a running game: the game's frames go on while a
// download stalls, cancel() ends it, a temporary download lands in the temporary folder, and
// the browser is started through xdg-open with the URL as one argument that no shell reads.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>

#include "support/EngineHarness.hpp"
#include "support/RunFolder.hpp"
#include "TestServer.hpp"
#include "vxl/FileSystem.hpp"
#include "vxl/Internet.hpp"
#include "vxl/System.hpp"

namespace vxl {
namespace {

using test::RunEngineWith;
using test::RunFolder;
using test::TestServer;

std::string Contents(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// Frames until `done`: other processes (the server, xdg-open) may be slow to start on a busy
// machine, and the game's frames are what must go on meanwhile.
bool FramesUntil(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!done()) {
    if (!System::Update() || std::chrono::steady_clock::now() > deadline) return false;
  }
  return true;
}

TEST(InternetRunTest, TheGameRunsOnWhileADownloadStallsAndCancelEndsIt) {
  RunFolder folder;
  TestServer server;
  ASSERT_GT(server.port(), 0);
  EXPECT_EQ(RunEngineWith([&] {
              DownloadTask stalled = Internet::Download(Utf8ToString(server.url("/stall")), u"stages/daily.txt");
              EXPECT_TRUE(FramesUntil([&] { return stalled.bytesReceived() == 10; }));
              const std::int32_t before = System::FrameCount();
              for (int i = 0; i < 20; ++i) ASSERT_TRUE(System::Update());
              EXPECT_EQ(System::FrameCount(), before + 20);
              EXPECT_FALSE(stalled.isDone());
              stalled.cancel();
              EXPECT_TRUE(FramesUntil([&] { return stalled.isDone(); }));
              EXPECT_FALSE(stalled.succeeded());
              EXPECT_FALSE(FileSystem::Exists(u"stages/daily.txt"));

              DownloadTask temporary = Internet::DownloadToTemp(Utf8ToString(server.url("/hello")));
              EXPECT_TRUE(FramesUntil([&] { return temporary.isDone(); }));
              ASSERT_TRUE(temporary.succeeded()) << StringToUtf8(temporary.error());
              EXPECT_EQ(Contents(StringToUtf8(temporary.path())), "こんにちは voxil\n");
              FileSystem::Remove(temporary.path());

              // Another scheme: refused at once, and no placeholder file is left.
              DownloadTask refused = Internet::DownloadToTemp(u"file:///etc/hostname");
              EXPECT_TRUE(refused.isDone());
              EXPECT_FALSE(refused.succeeded());
              EXPECT_TRUE(refused.path().empty());

              // A download still running when the game ends is stopped with the engine.
              Internet::Download(Utf8ToString(server.url("/stall")), u"left.txt");
            }),
            0);
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "left.txt"));
  // Outside a running engine nothing is downloaded.
  EXPECT_FALSE(Internet::Download(Utf8ToString(server.url("/hello")), u"late.txt").succeeded());
}

TEST(InternetRunTest, TheBrowserGetsTheUrlAsOneArgumentThatNoShellReads) {
  RunFolder folder;
  // xdg-open hands the URL to $BROWSER where the desktop names no browser of its own.
  const std::filesystem::path recorder = folder.path() / "browser.sh";
  std::ofstream(recorder) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << (folder.path() / "args.txt").string()
                          << ".part' && mv '" << (folder.path() / "args.txt").string() << ".part' '"
                          << (folder.path() / "args.txt").string() << "'\n";
  std::filesystem::permissions(recorder, std::filesystem::perms::owner_all);
  setenv("BROWSER", recorder.c_str(), 1);
  const std::string url = "https://127.0.0.1/level?id=3&x=$(touch%20" + (folder.path() / "owned").string() + ");'q`id`";
  EXPECT_EQ(RunEngineWith([&] {
              EXPECT_FALSE(Internet::LaunchWebBrowser(u"file:///etc/passwd"));
              EXPECT_FALSE(Internet::LaunchWebBrowser(u"javascript:alert(1)"));
              EXPECT_FALSE(Internet::LaunchWebBrowser(u"--help"));
              ASSERT_TRUE(Internet::LaunchWebBrowser(Utf8ToString(url)));
              EXPECT_TRUE(FramesUntil([&] { return std::filesystem::exists(folder.path() / "args.txt"); }));
            }),
            0);
  unsetenv("BROWSER");
  EXPECT_EQ(Contents(folder.path() / "args.txt"), "1\n" + url + "\n");
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "owned"));
}

}  // namespace
}  // namespace vxl
