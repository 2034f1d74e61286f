/*
 * Exercises the FileSystem helpers against a scratch folder: path building and splitting,
 * existence and sizes, directory creation with its log lines, and removal. It also covers moves
 * that must not lose data, temporary files and modification times. The same file checks
 * FormatBytes and DateTime formatting with fixed inputs, and that DateTime::Now gives calendar
 * fields. Relative names resolve against the current directory, so path results are compared with
 * Cwd(), which turns the current path into the library's String.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "support/Files.hpp"
#include "support/RunFolder.hpp"
#include "vxl/DateTime.hpp"
#include "vxl/FileSystem.hpp"

namespace vxl {
namespace {

namespace fs = std::filesystem;
using test::StderrOf;
using test::RunFolder;
using test::WriteBytes;

String Cwd() { return Utf8ToString(fs::current_path().native()); }

TEST(FileSystemPaths, FullPathJoinsRelativeNamesToTheCurrentDirectory) {
  RunFolder folder(false);
  EXPECT_EQ(FileSystem::FullPath(u"a/b.txt"), Cwd() + u"/a/b.txt");
  // An absolute path comes back as it is; only relative names get the current directory in front.
  EXPECT_EQ(FileSystem::FullPath(u"/x/y"), u"/x/y");
  // ParentPath of a bare name gives the current directory, not an empty string.
  EXPECT_EQ(FileSystem::ParentPath(u"b.txt"), Cwd());
  EXPECT_EQ(FileSystem::ParentPath(u"/a/b.txt"), u"/a");
  EXPECT_EQ(FileSystem::FullPath(u"日本語.txt"), Cwd() + u"/日本語.txt");
}

TEST(FileSystemPaths, BaseNameAndExtension) {
  struct Case {
    const char16_t* path;
    const char16_t* base;
    const char16_t* extension;
  };
  // Extension is lowercased and takes only what follows the last dot. A leading dot makes the
  // whole name the extension and the base empty, and a trailing dot gives an empty extension. A
  // dot in a directory name does not count.
  const Case cases[] = {
      {u"/x/a.tar.gz", u"a.tar", u"gz"}, {u"a.PNG", u"a", u"png"}, {u".hidden", u"", u"hidden"},
      {u"a.b.", u"a.b", u""},            {u"a", u"a", u""},         {u"dir.d/name", u"name", u""},
      {u"x/ABC.TxT", u"ABC", u"txt"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FileSystem::BaseName(c.path), c.base) << StringToUtf8(c.path);
    EXPECT_EQ(FileSystem::Extension(c.path), c.extension) << StringToUtf8(c.path);
  }
}

TEST(FileSystemPaths, InitialPathIsTheStartDirectoryEvenAfterChanging) {
  // This is taken before the scratch folder is entered, so the later call must still return it
  // even though the current directory has changed.
  const String initial = FileSystem::InitialPath();
  RunFolder folder(false);  // changes the current directory
  EXPECT_FALSE(initial.empty());
  EXPECT_EQ(FileSystem::InitialPath(), initial);
  EXPECT_NE(Cwd(), initial);
}

TEST(FileSystemFiles, ExistsAndFileSizeOfFilesAndDirectoryTrees) {
  RunFolder folder(false);
  fs::create_directories("tree/a/b");
  WriteBytes("tree/a/three", "abc");
  WriteBytes("tree/a/b/five", "12345");
  EXPECT_TRUE(FileSystem::Exists(u"tree"));
  EXPECT_TRUE(FileSystem::Exists(u"tree/a/three"));
  EXPECT_FALSE(FileSystem::Exists(u"missing"));
  // An empty path counts as not existing; it does not stand for the current directory.
  EXPECT_FALSE(FileSystem::Exists(u""));
  EXPECT_EQ(FileSystem::FileSize(u"tree/a/three"), 3u);
  // For a directory FileSize sums the files below it at any depth: 3 + 5 = 8.
  EXPECT_EQ(FileSystem::FileSize(u"tree"), 8u);
  EXPECT_EQ(FileSystem::FileSize(u"missing"), 0u);
}

TEST(FileSystemFiles, CreateDirectoriesLogsWhatItDidNotCreate) {
  RunFolder folder(false);
  EXPECT_TRUE(FileSystem::CreateDirectories(u"x/y/z"));
  EXPECT_TRUE(fs::is_directory("x/y/z"));

  // A directory that already exists still gives true, but the call logs it at level 5.
  std::string log = StderrOf([] { EXPECT_TRUE(FileSystem::CreateDirectories(u"x/y")); });
  EXPECT_EQ(log, "[5] FileSystem::CreateDirectories(): ディレクトリ \"x/y\" はすでに存在します。\n");

  log = StderrOf([] { EXPECT_FALSE(FileSystem::CreateDirectories(u"")); });
  EXPECT_EQ(log, "[1] FileSystem::CreateDirectories(): ディレクトリ名が空文字列です。\n");

  WriteBytes("file", "x");
  // Creating a directory below a regular file fails and logs at level 1.
  log = StderrOf([] { EXPECT_FALSE(FileSystem::CreateDirectories(u"file/sub")); });
  EXPECT_EQ(log,
            "[1] FileSystem::CreateDirectories(): ディレクトリ \"file/sub\" "
            "の作成に失敗しました。ディレクトリ名に不正な文字が使われています。\n");
}

TEST(FileSystemFiles, RemoveTakesFilesAndOnlyEmptyDirectories) {
  RunFolder folder(false);
  fs::create_directories("full/inner");
  WriteBytes("f", "x");
  EXPECT_TRUE(FileSystem::Remove(u"f"));
  EXPECT_FALSE(fs::exists("f"));
  // A directory that is not empty is left in place and false is returned; inner is removed only
  // once it is empty itself.
  EXPECT_FALSE(FileSystem::Remove(u"full"));
  EXPECT_TRUE(fs::exists("full/inner"));
  EXPECT_TRUE(FileSystem::Remove(u"full/inner"));
  EXPECT_FALSE(FileSystem::Remove(u"missing"));
}

TEST(FileSystemFiles, MoveKeepsBothFilesUnlessOverwriting) {
  RunFolder folder(false);
  WriteBytes("from", "new");
  WriteBytes("to", "old");
  // Without overwrite, an existing target makes the move fail and leaves both files as they were.
  EXPECT_FALSE(FileSystem::Move(u"from", u"to", false));
  EXPECT_EQ(test::ReadBytes("from"), "new");
  EXPECT_EQ(test::ReadBytes("to"), "old");

  EXPECT_TRUE(FileSystem::Move(u"from", u"to", true));
  EXPECT_FALSE(fs::exists("from"));
  EXPECT_EQ(test::ReadBytes("to"), "new");

  // Moving to a name that does not exist succeeds without overwrite.
  EXPECT_TRUE(FileSystem::Move(u"to", u"sub-less-name", false));
  EXPECT_EQ(test::ReadBytes("sub-less-name"), "new");
}

// Replacing a file with one that is not there, or with itself, must not lose the file.
TEST(FileSystemFiles, MoveNeverDeletesTheTargetWhenTheMoveCannotHappen) {
  RunFolder folder(false);
  WriteBytes("keep", "data");
  // A missing source fails even with overwrite on, and the target keeps its bytes.
  EXPECT_FALSE(FileSystem::Move(u"missing", u"keep", true));
  EXPECT_EQ(test::ReadBytes("keep"), "data");
  // Moving a file onto itself counts as success and keeps the content.
  EXPECT_TRUE(FileSystem::Move(u"keep", u"keep", true));
  EXPECT_EQ(test::ReadBytes("keep"), "data");
  fs::create_directory("dir");
  // A directory as target is not replaced by the file, even with overwrite.
  EXPECT_FALSE(FileSystem::Move(u"keep", u"dir", true));
  EXPECT_TRUE(fs::is_directory("dir"));
  EXPECT_EQ(test::ReadBytes("keep"), "data");
}

TEST(FileSystemFiles, TempFilePathCreatesDistinctEmptyFiles) {
  // These calls run outside a RunFolder and each one creates an empty file, so both files are
  // removed at the end of the test.
  const String a = FileSystem::TempFilePath();
  const String b = FileSystem::TempFilePath();
  ASSERT_FALSE(a.empty());
  EXPECT_NE(a, b);
  EXPECT_TRUE(FileSystem::Exists(a));
  EXPECT_EQ(FileSystem::FileSize(a), 0u);
  EXPECT_EQ(FileSystem::BaseName(a).substr(0, 3), u"tmp");
  EXPECT_TRUE(FileSystem::Remove(a));
  EXPECT_TRUE(FileSystem::Remove(b));
}

TEST(FileSystemFiles, LastWriteTimeIsTheLocalModificationTime) {
  RunFolder folder(false);
  EXPECT_FALSE(FileSystem::LastWriteTime(u"missing").has_value());
  // Only the fields down to the hour are compared, so the check holds unless the hour turns
  // between Now() and the write.
  const DateTime before = DateTime::Now();
  WriteBytes("f", "x");
  const std::optional<DateTime> written = FileSystem::LastWriteTime(u"f");
  ASSERT_TRUE(written.has_value());
  EXPECT_EQ(written->year, before.year);
  EXPECT_EQ(written->month, before.month);
  EXPECT_EQ(written->day, before.day);
  EXPECT_EQ(written->hour, before.hour);
}

TEST(FormatBytes, PowersOf1024WithThreeFigures) {
  // Each step divides by 1024, and at most three significant figures are kept with trailing zeros
  // dropped. For example, 1310720 / 1024 / 1024 = 1.25 gives 1.25MiB, and ~0ull, which is 2^64 -
  // 1, rounds to 16EiB. Values below 1024 stay in bytes, as 1023B shows.
  const std::pair<std::uint64_t, const char16_t*> cases[] = {
      {0, u"0B"},           {1, u"1B"},           {100, u"100B"},      {1023, u"1023B"},
      {1024, u"1KiB"},      {1536, u"1.5KiB"},    {10240, u"10KiB"},   {1310720, u"1.25MiB"},
      {1ull << 30, u"1GiB"}, {1ull << 40, u"1TiB"}, {~0ull, u"16EiB"},
  };
  for (const auto& [bytes, text] : cases) EXPECT_EQ(FormatBytes(bytes), text) << bytes;
}

TEST(DateTimeFormat, PatternsOnASaturdayMorning) {
  // The date is a Saturday at 09:05:03.042, so one time covers the zero padding of every field.
  const DateTime t{2014, 11, 1, 9, 5, 3, 42};
  // E gives a one-character Japanese weekday, EEE the short English name and EEEE the full one. S
  // and SS are fractions of the second: 42 ms is 0 tenths and 04 hundredths. Unknown letter runs
  // such as m, s, yyy, MMMMM and Q print nothing, so only the spaces between them stay. Quotes
  // mark literal text, and two quotes give one.
  const std::pair<const char16_t*, const char16_t*> cases[] = {
      {u"yyyyMMdd-HHmmss-SSS", u"20141101-090503-042"},
      {u"yyyy/M/d HH:mm:ss", u"2014/11/1 09:05:03"},
      {u"EEE E a", u"Sat 土 AM"},
      {u"'o''clock' H", u"o'clock 9"},
      {u"EEEE MMMM MMM yy y", u"Saturday November Nov 14 2014"},
      {u"hh h S SS", u"09 9 0 04"},
      {u"m", u""},
      {u"s yyy MMMMM Q", u"   "},
      {u"'yyyy'", u"yyyy"},
      {u"''", u"'"},
      {u"HHmm", u"0905"},
      {u"日付: yyyy年M月d日(E)", u"日付: 2014年11月1日(土)"},
  };
  for (const auto& [pattern, text] : cases) EXPECT_EQ(t.format(pattern), text) << StringToUtf8(pattern);
}

TEST(DateTimeFormat, EdgesOfTheClock) {
  // 12:30 formats as 00 PM, because hh counts 0 to 11 in the afternoon as well.
  EXPECT_EQ((DateTime{2014, 1, 1, 12, 30, 0, 0}.format(u"hh a")), u"00 PM");
  // yyyy pads year 33 to four digits and yy takes the last two; a five-digit year is not cut.
  EXPECT_EQ((DateTime{33, 1, 1, 0, 0, 0, 0}.format(u"yyyy yy")), u"0033 33");
  EXPECT_EQ((DateTime{12345, 1, 1, 0, 0, 0, 0}.format(u"yyyy")), u"12345");
  // January and February count as months 13 and 14 of the year before.
  EXPECT_EQ((DateTime{2014, 1, 1, 0, 0, 0, 0}.format(u"EEE")), u"Wed");
  EXPECT_EQ((DateTime{2000, 2, 29, 0, 0, 0, 0}.format(u"EEE")), u"Tue");
  // Month 13 has no name, so MMMM prints nothing and only the brackets are left.
  EXPECT_EQ((DateTime{2014, 13, 1, 0, 0, 0, 0}.format(u"[MMMM]")), u"[]");
  // For year -400 both weekday patterns print null instead of a name.
  EXPECT_EQ((DateTime{-400, 3, 1, 0, 0, 0, 0}.format(u"EEE E")), u"null null");
}

TEST(DateTimeNow, FieldsAreACalendarTime) {
  const DateTime now = DateTime::Now();
  EXPECT_GE(now.year, 2014);
  EXPECT_TRUE(now.month >= 1 && now.month <= 12);
  EXPECT_TRUE(now.day >= 1 && now.day <= 31);
  EXPECT_TRUE(now.millisecond >= 0 && now.millisecond <= 999);
  EXPECT_EQ(now, now);
  DateTime other = now;
  // Changing only the millisecond makes the values differ, so equality compares every field down
  // to it.
  other.millisecond = (now.millisecond + 1) % 1000;
  EXPECT_FALSE(other == now);
}

}  // namespace
}  // namespace vxl
