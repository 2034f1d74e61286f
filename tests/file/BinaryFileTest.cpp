/*
 * Checks BinaryReader and BinaryWriter against real files in a scratch folder. On the reading side
 * it covers positioned reads, the failed state after a read reaches the end, and copies that share
 * one stream. On the writing side it covers directory creation and the open modes. For both it
 * checks what a failed open logs and returns. Expected bytes are written and read back with the
 * support helpers, not with the classes under test.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "support/Files.hpp"
#include "support/RunFolder.hpp"
#include "vxl/BinaryReader.hpp"
#include "vxl/BinaryWriter.hpp"

namespace vxl {
namespace {

namespace fs = std::filesystem;
using test::StderrOf;
using test::ReadBytes;
using test::RunFolder;
using test::WriteBytes;
using Bytes = std::vector<std::uint8_t>;

TEST(BinaryReader, MissingFileIsLoggedAndReadsNothing) {
  RunFolder folder(false);
  BinaryReader reader;
  // The captured log must be exactly one level-1 line naming the file as it was passed, so any
  // extra line fails the comparison.
  const std::string log = StderrOf([&] { EXPECT_FALSE(reader.open(u"missing.bin")); });
  EXPECT_EQ(log, "[1] BinaryReader \"missing.bin\" のオープンに失敗しました。\n");
  EXPECT_FALSE(reader.isOpened());
  EXPECT_EQ(reader.size(), 0u);
  char byte = 0;
  EXPECT_EQ(reader.read(&byte, 1), 0);
  EXPECT_TRUE(reader.readAll().empty());
  // getPos gives -1 when no file is open, which is distinct from position 0.
  EXPECT_EQ(reader.getPos(), -1);
}

TEST(BinaryReader, RandomAccessAndTheFailedStateAfterTheEnd) {
  RunFolder folder(false);
  WriteBytes("ten.bin", "0123456789");
  BinaryReader reader(u"ten.bin");
  ASSERT_TRUE(reader.isOpened());
  EXPECT_EQ(reader.size(), 10u);
  // path() holds the absolute path built from the current directory, not the name as it was
  // passed.
  EXPECT_EQ(reader.path(), Utf8ToString((fs::current_path() / "ten.bin").native()));

  EXPECT_EQ(reader.setPos(6), 6);
  EXPECT_EQ(reader.read(2), (Bytes{'6', '7'}));
  // Asking for 100 bytes at position 8 of 10 returns the 2 that remain and leaves the position at
  // the end, 10.
  EXPECT_EQ(reader.read(100), (Bytes{'8', '9'}));  // only what is left
  EXPECT_EQ(reader.getPos(), 10);
  reader.setPos(3);
  EXPECT_EQ(reader.readAll(), (Bytes{'3', '4', '5', '6', '7', '8', '9'}));

  reader.setPos(0);
  char buffer[16] = {};
  // From position 0 the count returned is 10, the file size, not the 16 asked for.
  EXPECT_EQ(reader.read(buffer, 16), 10);
  EXPECT_EQ(std::string(buffer, 10), "0123456789");
  // The read ran into the end: the stream stays failed until the file is opened again.
  EXPECT_EQ(reader.setPos(0), -1);
  EXPECT_EQ(reader.getPos(), -1);
  EXPECT_TRUE(reader.read(4).empty());

  // Opening the same file again clears the failed state and starts at position 0.
  ASSERT_TRUE(reader.open(u"ten.bin"));
  EXPECT_EQ(reader.getPos(), 0);
  BinaryReader copy = reader;  // copies share the position
  copy.read(buffer, 4);
  EXPECT_EQ(reader.getPos(), 4);
  // Closing the original also closes the copy, because both refer to one stream.
  reader.close();
  EXPECT_FALSE(copy.isOpened());
  EXPECT_EQ(copy.size(), 0u);
}

TEST(BinaryWriter, CreatesDirectoriesTruncatesAndAppends) {
  RunFolder folder(false);
  BinaryWriter writer(u"deep/er/out.bin");
  ASSERT_TRUE(writer.isOpened());
  EXPECT_EQ(writer.write("abc", 3), 3);
  writer.close();
  EXPECT_EQ(ReadBytes("deep/er/out.bin"), "abc");

  BinaryWriter(u"deep/er/out.bin", OpenMode::Append).write("de", 2);
  EXPECT_EQ(ReadBytes("deep/er/out.bin"), "abcde");
  BinaryWriter(u"deep/er/out.bin", OpenMode::Trunc).write("x", 1);
  EXPECT_EQ(ReadBytes("deep/er/out.bin"), "x");
  // An OpenMode value outside the named ones, 7 here, behaves as truncation: the earlier "x" is
  // replaced by "y".
  BinaryWriter(u"deep/er/out.bin", static_cast<OpenMode>(7)).write("y", 1);
  EXPECT_EQ(ReadBytes("deep/er/out.bin"), "y");

  const std::string bytes("\0\r\n\x1A\xFF", 5);  // no newline translation, NUL and EOF bytes kept
  BinaryWriter(u"raw.bin").write(bytes.data(), 5);
  EXPECT_EQ(ReadBytes("raw.bin"), bytes);
}

// Callers compare the count with what they asked for, so a closed writer must not claim it wrote.
TEST(BinaryWriter, AFailedOpenIsLoggedAndWritesReportNothing) {
  RunFolder folder(false);
  fs::create_directory("dir");
  BinaryWriter writer;
  const std::string log = StderrOf([&] { EXPECT_FALSE(writer.open(u"dir")); });
  EXPECT_NE(log.find("[1] BinaryWriter \"dir\" のオープンに失敗しました。"), std::string::npos) << log;
  EXPECT_EQ(writer.write("abc", 3), 0);
  // After a failed open path() is empty, not the name that was tried.
  EXPECT_TRUE(writer.path().empty());
}

}  // namespace
}  // namespace vxl
