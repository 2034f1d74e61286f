// Downloads against web servers the test starts on 127.0.0.1: plain HTTP, HTTPS with a test
// certificate authority, redirects and their loop, bodies past the size limit, a stalled
// server, a connection cut in the middle, and URLs of other schemes. A failed download leaves
// neither a file nor a temporary behind, and never touches a file already at the target.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "network/Downloader.hpp"
#include "support/RunFolder.hpp"
#include "TestServer.hpp"

namespace vxl {
namespace {

using namespace std::chrono_literals;
using test::RunFolder;
using test::TestServer;

// Waits for the download to end; false when it has not within a minute (it would hang).
bool Finishes(const DownloadTask& task) {
  // Polls every 2 ms against a one-minute deadline, so a download that never ends fails the
  // assertion instead of hanging the test run.
  const auto deadline = std::chrono::steady_clock::now() + 60s;
  while (!task.isDone() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(2ms);
  // Asks isDone() once more rather than trusting the loop, so a download that ends right at the
  // deadline still counts as finished.
  return task.isDone();
}

// Reads the whole file as raw bytes, so UTF-8 text and binary bodies compare byte for byte.
std::string Contents(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// Every file in the folder, to find leftovers.
std::vector<std::string> FilesIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  // Lists only the folder's own entries, not nested ones, so a temporary left beside the target
  // shows up as an extra name.
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  // Sorted so the result can be compared with a literal vector whatever order the directory
  // yields.
  std::sort(names.begin(), names.end());
  return names;
}

TEST(DownloadTest, HttpBodiesArriveWholeWithTheirProgress) {
  RunFolder folder(false);
  TestServer server;
  // A port of 0 means the server never wrote its port line, so nothing below could connect.
  ASSERT_GT(server.port(), 0);
  Downloader downloader;

  // The parent folders do not exist yet, so this also checks that start() creates them.
  const std::filesystem::path hello = folder.path() / "new" / "folder" / "hello.txt";
  DownloadTask task = downloader.start(server.url("/hello"), hello);
  ASSERT_TRUE(Finishes(task));
  EXPECT_TRUE(task.succeeded()) << StringToUtf8(task.error());
  EXPECT_EQ(Contents(hello), "こんにちは voxil\n");
  EXPECT_EQ(task.path(), Utf8ToString(hello.string()));
  EXPECT_EQ(task.progress(), 1.0);
  // Only the final file remains: no temporary is left next to it after success.
  EXPECT_EQ(FilesIn(hello.parent_path()), std::vector<std::string>{"hello.txt"});

  // A redirect is followed; a larger body arrives byte for byte, its size known in advance.
  DownloadTask redirected = downloader.start(server.url("/redirect"), folder.path() / "again.txt");
  // Both tasks run at once on the same downloader.
  DownloadTask large = downloader.start(server.url("/bytes/3000000"), folder.path() / "large.bin");
  ASSERT_TRUE(Finishes(redirected));
  ASSERT_TRUE(Finishes(large));
  EXPECT_EQ(Contents(folder.path() / "again.txt"), "こんにちは voxil\n");
  ASSERT_TRUE(large.succeeded()) << StringToUtf8(large.error());
  EXPECT_EQ(large.bytesReceived(), 3000000);
  const std::string bytes = Contents(folder.path() / "large.bin");
  ASSERT_EQ(bytes.size(), 3000000u);
  // The check expects the byte at offset i to be i mod 256; for the last offset, 2999999 % 256 =
  // 191.
  EXPECT_EQ(static_cast<unsigned char>(bytes[2999999]), 2999999 % 256);
}

TEST(DownloadTest, FailuresLeaveNothingBehindAndKeepTheOldFile) {
  RunFolder folder(false);
  TestServer server;
  DownloadLimits limits;
  // A 1 MiB limit (1048576 bytes): the 3145728-byte chunked body is three times over it, while the
  // 1000000-byte one later stays just under.
  limits.maxBytes = 1 << 20;
  Downloader downloader(limits);
  struct Case {
    const char* what;
    std::string url;
  };
  const Case cases[] = {
      {"a redirect loop", server.url("/loop")},
      {"a redirect to a file: URL", server.url("/to-file")},
      {"an error status", server.url("/missing")},
      {"a declared size past the limit", server.url("/declared-huge")},
      {"a body past the limit, its size not declared", server.url("/chunked/3145728")},
      {"a connection cut in the middle of the body", server.url("/cut")},
      {"no server", "http://127.0.0.1:1/hello"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The target is rewritten before every case, so each failure is checked against an intact
    // player file.
    const std::filesystem::path target = folder.path() / "kept.txt";
    std::ofstream(target) << "the player's own file";
    DownloadTask task = downloader.start(c.url, target);
    ASSERT_TRUE(Finishes(task));
    EXPECT_FALSE(task.succeeded());
    EXPECT_FALSE(task.error().empty());
    EXPECT_EQ(Contents(target), "the player's own file");
    // kept.txt must be the only entry, proving the failed case left no temporary behind.
    EXPECT_EQ(FilesIn(folder.path()), std::vector<std::string>{"kept.txt"});
  }
  // Within the limit a body of unknown size is fine.
  DownloadTask within = downloader.start(server.url("/chunked/1000000"), folder.path() / "within.bin");
  ASSERT_TRUE(Finishes(within));
  EXPECT_TRUE(within.succeeded()) << StringToUtf8(within.error());
  EXPECT_EQ(std::filesystem::file_size(folder.path() / "within.bin"), 1000000u);
}

TEST(DownloadTest, OnlyHttpAndHttpsUrlsAreTaken) {
  struct Case {
    const char* url;
    bool web;
  };
  const Case cases[] = {
      {"http://127.0.0.1/a", true},       {"HTTPS://example.org/x?y=1", true},
      {"file:///etc/passwd", false},      {"ftp://127.0.0.1/a", false},
      {"javascript:alert(1)", false},     {"http:/127.0.0.1", false},
      {" http://127.0.0.1/", false},      {"http://127.0.0.1/a b", false},
      {"http://127.0.0.1/a\nb", false},   {"-http://x", false},
      {"http://", false},                 {"", false},
  };
  // IsWebUrl accepts the scheme in any letter case but rejects leading spaces, spaces or newlines
  // inside, a missing host, and every scheme other than http and https.
  for (const Case& c : cases) EXPECT_EQ(IsWebUrl(c.url), c.web) << c.url;

  RunFolder folder(false);
  Downloader downloader;
  DownloadTask task = downloader.start("file:///etc/hostname", folder.path() / "hostname");
  // The refusal is synchronous: the task is already done without any waiting.
  EXPECT_TRUE(task.isDone());
  EXPECT_FALSE(task.succeeded());
  EXPECT_TRUE(FilesIn(folder.path()).empty());
}

TEST(DownloadTest, AStalledDownloadIsCancelledAtOnceOrEndsAtTheStallLimit) {
  RunFolder folder(false);
  TestServer server;
  Downloader downloader;
  DownloadTask task = downloader.start(server.url("/stall"), folder.path() / "stalled.bin");
  // This deadline is shared with the wait for the third downloader further down.
  const auto deadline = std::chrono::steady_clock::now() + 30s;
  while (task.bytesReceived() < 10 && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(2ms);
  // The stall route sends 10 bytes and then stops; a progress of 0.01 means the declared size is
  // 1000 bytes (10 / 1000).
  EXPECT_EQ(task.bytesReceived(), 10);
  EXPECT_NEAR(task.progress(), 0.01, 1e-9);
  EXPECT_FALSE(task.isDone());
  // Cancelling must end the stalled task well before any stall limit, since the default downloader
  // has not hit one yet.
  task.cancel();
  ASSERT_TRUE(Finishes(task));
  EXPECT_FALSE(task.succeeded());
  EXPECT_EQ(task.error(), u"cancelled");
  EXPECT_TRUE(FilesIn(folder.path()).empty());

  DownloadLimits quick;
  // A one-second stall limit makes the stalled task end on its own, well inside the one-minute
  // wait of Finishes.
  quick.stallSeconds = 1;
  Downloader impatient(quick);
  // Reuses the cancelled task's target name, which works only because the cancel left no file
  // behind.
  DownloadTask stalled = impatient.start(server.url("/stall"), folder.path() / "stalled.bin");
  ASSERT_TRUE(Finishes(stalled));
  EXPECT_FALSE(stalled.succeeded());
  EXPECT_TRUE(FilesIn(folder.path()).empty());

  // A downloader that goes away stops what still runs.
  {
    // Destroyed at the end of the block while its task is still stalled; afterwards left.bin must
    // not exist.
    Downloader leaving;
    DownloadTask left = leaving.start(server.url("/stall"), folder.path() / "left.bin");
    while (left.bytesReceived() < 10 && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(2ms);
  }
  EXPECT_TRUE(FilesIn(folder.path()).empty());
}

TEST(DownloadTest, HttpsIsVerifiedAgainstTheAuthoritiesAndTheHostName) {
  RunFolder folder(false);
  const test::TestCertificates certificates(folder.path());
  // openssl must have produced all three files, or no HTTPS server can start.
  ASSERT_TRUE(certificates.made);
  TestServer server(certificates.cert.string(), certificates.key.string());
  // Only switches the scheme of the URLs built from now on; the server already serves TLS because
  // it was given a certificate and key.
  server.setTls(true);
  ASSERT_GT(server.port(), 0);
  Downloader downloader;
  const std::filesystem::path target = folder.path() / "secure.txt";

  // The test authority is unknown to the system: refused.
  unsetenv("VOXIL_CA_FILE");
  DownloadTask unknown = downloader.start(server.url("/hello"), target);
  ASSERT_TRUE(Finishes(unknown));
  EXPECT_FALSE(unknown.succeeded());
  EXPECT_FALSE(std::filesystem::exists(target));

  // With the test authority named in VOXIL_CA_FILE, the same URL verifies and the download
  // succeeds.
  setenv("VOXIL_CA_FILE", certificates.ca.c_str(), 1);
  DownloadTask known = downloader.start(server.url("/hello"), target);
  ASSERT_TRUE(Finishes(known));
  EXPECT_TRUE(known.succeeded()) << StringToUtf8(known.error());
  EXPECT_EQ(Contents(target), "こんにちは voxil\n");

  // The certificate names 127.0.0.1, not localhost.
  DownloadTask otherName = downloader.start(server.url("/hello", "localhost"), folder.path() / "other.txt");
  ASSERT_TRUE(Finishes(otherName));
  EXPECT_FALSE(otherName.succeeded());
  // Cleared so later tests do not inherit the test authority.
  unsetenv("VOXIL_CA_FILE");
}

}  // namespace
}  // namespace vxl
