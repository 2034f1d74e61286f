#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "game/Ranking.hpp"
#include "support/Files.hpp"
#include "support/RunFolder.hpp"

namespace game {
namespace {

using vxl::test::ReadBytes;
using vxl::test::RunFolder;
using vxl::test::StderrOf;
using Entries = std::vector<std::int32_t>;

const std::string kMark = "\xEF\xBB\xBF";
const std::string kDefaultFile = kMark + "20000\n15000\n10000\n5000\n1000\n";

Entries Loaded() {
  Ranking ranking;
  StderrOf([&] { ranking.load(); });
  return ranking.entries();
}

TEST(Ranking, MissingFileIsCreatedWithTheDefaultTable) {
  RunFolder folder(false);
  EXPECT_EQ(Loaded(), (Entries{20000, 15000, 10000, 5000, 1000, 0}));
  EXPECT_EQ(ReadBytes("ranking.txt"), kDefaultFile);
  EXPECT_FALSE(std::filesystem::exists("ranking.txt.tmp"));
}

// A file as found, a score inserted, and the file and table afterwards.
struct InsertCase {
  const char* name;
  std::string before;
  std::uint32_t score;
  std::string after;
  Entries entries;
};

class RankingInsert : public ::testing::TestWithParam<InsertCase> {};

TEST_P(RankingInsert, SortsWritesAndReadsBack) {
  RunFolder folder(false);
  folder.writeFile("ranking.txt", GetParam().before);
  Ranking ranking;
  ranking.load();
  ranking.insert(GetParam().score);
  EXPECT_EQ(ReadBytes("ranking.txt"), GetParam().after);
  EXPECT_EQ(ranking.entries(), GetParam().entries);
}

INSTANTIATE_TEST_SUITE_P(
    Scores, RankingInsert,
    ::testing::Values(
        InsertCase{"IntoTheMiddle", kDefaultFile, 12000, kMark + "20000\n15000\n12000\n10000\n5000\n1000\n",
                   {20000, 15000, 12000, 10000, 5000, 1000}},
        InsertCase{"LowestIsDropped", kMark + "30\n20\n10", 5, kMark + "30\n20\n10\n", {30, 20, 10, 0}},
        InsertCase{"ZeroTakesTheSixthPlace", kDefaultFile, 0, kDefaultFile + "0\n",
                   {20000, 15000, 10000, 5000, 1000, 0}},
        InsertCase{"ShortHandEditedFile", "3\n2\n1", 5, kMark + "5\n3\n2\n", {5, 3, 2, 0}},
        InsertCase{"OnlySixLinesAreRead", "9\n8\n7\n6\n5\n4\n3\n2\n", 1, kMark + "9\n8\n7\n6\n5\n4\n",
                   {9, 8, 7, 6, 5, 4}},
        InsertCase{"UnsortedFileIsSorted", kMark + "1\n30\n20\n", 10, kMark + "30\n20\n10\n1\n", {30, 20, 10, 1, 0}},
        InsertCase{"ScoreAboveThe32BitRangeStaysOnTop", kDefaultFile, 3000000000u,
                   kMark + "2147483647\n20000\n15000\n10000\n5000\n1000\n",
                   {2147483647, 20000, 15000, 10000, 5000, 1000}},
        InsertCase{"Utf16File", std::string("\xFF\xFE" "7\0\n\0", 6), 8, kMark + "8\n7\n", {8, 7, 0}}),
    [](const ::testing::TestParamInfo<InsertCase>& info) { return std::string(info.param.name); });

TEST(Ranking, LinesReadAsTheirLeadingNumber) {
  RunFolder folder(false);
  folder.writeFile("ranking.txt", "  42 points\nabc\n-7\n99999999999\n-99999999999\n+5x\n1\n");
  EXPECT_EQ(Loaded(), (Entries{42, 0, -7, std::numeric_limits<std::int32_t>::max(),
                               std::numeric_limits<std::int32_t>::min(), 5}));
}

// Runs `action` in a child process without root's right to read any file; its exit code.
int AsUnprivilegedChild(const std::function<int()>& action) {
  const pid_t child = fork();
  if (child == 0) {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(100);
    _exit(action());
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 200;
}

TEST(Ranking, UnreadableFileIsNeverReplaced) {
  RunFolder folder(false);
  folder.writeFile("ranking.txt", "31000\n");
  namespace fs = std::filesystem;
  fs::permissions(folder.path(), fs::perms::all);
  fs::permissions("ranking.txt", fs::perms::none);
  const int code = AsUnprivilegedChild([] {
    Ranking ranking;
    ranking.load();
    if (!ranking.entries().empty()) return 1;
    ranking.insert(500);
    return ranking.entries() == Entries{500} ? 0 : 2;  // the new score is kept in memory
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(ReadBytes("ranking.txt"), "31000\n");
}

// The names in the current folder, sorted.
std::vector<std::string> FolderNames() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(".")) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Standard error through a pipe, which the file size limit does not touch (up to a pipe's
// buffer of text).
std::string StderrThroughPipeOf(const std::function<void()>& action) {
  int ends[2];
  if (pipe(ends) != 0) return "(no pipe)";
  std::fflush(stderr);
  const int saved = dup(2);
  dup2(ends[1], 2);
  close(ends[1]);
  action();
  std::fflush(stderr);
  dup2(saved, 2);
  close(saved);
  std::string text;
  char buffer[4096];
  fcntl(ends[0], F_SETFL, O_NONBLOCK);
  for (ssize_t got; (got = read(ends[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(got));
  close(ends[0]);
  return text;
}

TEST(Ranking, FailedWriteKeepsTheOldFileAndTheNewScoreInMemory) {
  RunFolder folder(false);
  folder.writeFile("ranking.txt", kDefaultFile);
  Ranking ranking;
  ranking.load();
  // The write fails part-way, as on a full disk.
  signal(SIGXFSZ, SIG_IGN);
  rlimit previous{};
  getrlimit(RLIMIT_FSIZE, &previous);
  rlimit small = previous;
  small.rlim_cur = 8;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const std::string log = StderrThroughPipeOf([&] { ranking.insert(12000); });
  setrlimit(RLIMIT_FSIZE, &previous);
  EXPECT_EQ(ReadBytes("ranking.txt"), kDefaultFile);
  EXPECT_EQ(FolderNames(), std::vector<std::string>{"ranking.txt"});  // no temporary file left
  EXPECT_EQ(ranking.entries(), (Entries{20000, 15000, 12000, 10000, 5000, 1000}));
  EXPECT_NE(log.find("ranking.txt"), std::string::npos) << log;
}

// Two programs saving at once each write a temporary file of their own: the one that renames
// last wins whole, and neither publishes the other's bytes or fails for the other's rename.
TEST(Ranking, WritersInterleavedEachKeepTheirOwnTemporaryFile) {
  RunFolder folder(false);
  folder.writeFile("ranking.txt", kDefaultFile);
  bool inner = false;
  const bool outer = ReplaceFile("ranking.txt", RankingFileText({1}), [&] {
    inner = ReplaceFile("ranking.txt", RankingFileText({2}));
    EXPECT_EQ(ReadBytes("ranking.txt"), kMark + "2\n");
  });
  EXPECT_TRUE(inner);
  EXPECT_TRUE(outer);
  EXPECT_EQ(ReadBytes("ranking.txt"), kMark + "1\n");
  EXPECT_EQ(FolderNames(), std::vector<std::string>{"ranking.txt"});
}

TEST(Ranking, KillBetweenWritingAndRenamingLosesNothing) {
  RunFolder folder(false);
  folder.writeFile("ranking.txt", kDefaultFile);
  const pid_t child = fork();
  if (child == 0) {
    ReplaceFile("ranking.txt", RankingFileText({1, 2, 3}), [] { raise(SIGKILL); });
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(ReadBytes("ranking.txt"), kDefaultFile);
  const std::vector<std::string> names = FolderNames();
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(ReadBytes(names[1]), kMark + "1\n2\n3\n");  // the new table was complete
  // What the killed write left behind does not stand in the way of the next one.
  Ranking ranking;
  ranking.load();
  ranking.insert(16000);
  EXPECT_EQ(ReadBytes("ranking.txt"), kMark + "20000\n16000\n15000\n10000\n5000\n1000\n");
}

// A ranking line needs a dozen bytes: a sparse gigabyte is read only as far as a table goes,
// with a warning, and the next score writes a small file again.
TEST(Ranking, HugeFileIsReadOnlyAsFarAsATableGoes) {
  RunFolder folder(false);
  vxl::test::WriteSparseFile("ranking.txt", kMark + "31000\n700", std::uintmax_t{1} << 30);
  Ranking ranking;
  const std::string log = StderrOf([&] { ranking.load(); });
  EXPECT_EQ(ranking.entries(), (Entries{31000, 700}));
  EXPECT_NE(log.find("ranking.txt"), std::string::npos) << log;
  ranking.insert(500);
  EXPECT_EQ(ReadBytes("ranking.txt"), kMark + "31000\n700\n");
  // A line longer than any score ends the table there.
  vxl::test::WriteBytes("ranking.txt", kMark + "31000\n" + std::string(kRankingLineLimit + 1, '7') + "\n500\n");
  StderrOf([&] { ranking.load(); });
  EXPECT_EQ(ranking.entries(), (Entries{31000, std::numeric_limits<std::int32_t>::max()}));
}

TEST(Ranking, Ordinals) {
  const std::pair<int, const char*> cases[] = {{1, "1st"},   {2, "2nd"},   {3, "3rd"},   {4, "4th"},
                                               {6, "6th"},   {11, "11th"}, {12, "12th"}, {13, "13th"},
                                               {21, "21st"}, {22, "22nd"}, {111, "111th"}, {103, "103rd"}};
  for (const auto& [place, text] : cases) EXPECT_EQ(Ordinal(place), text);
}

}  // namespace
}  // namespace game
