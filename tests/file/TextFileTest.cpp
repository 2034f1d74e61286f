/*
 * Tests TextWriter and TextReader on files in a scratch folder, in UTF-8, UTF-16 in both byte
 * orders and the Ansi code page. Writer cases compare exact bytes: the mark each encoding puts
 * first, line ends, surrogate pairs split across writes, appending in a file's own encoding, and
 * copies that share one file. Reader cases go through ReadAllLines and check line splitting,
 * carriage returns, encoding detection from marks, bytes that are not text and over-long lines.
 * Both of the last two end the reading with a level-2 warning.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "support/Files.hpp"
#include "support/RunFolder.hpp"
#include "vxl/TextReader.hpp"
#include "vxl/TextWriter.hpp"

namespace vxl {
namespace {

namespace fs = std::filesystem;
using test::StderrOf;
using test::ReadBytes;
using test::RunFolder;
using test::WriteBytes;

// Collects the lines readLine gives, in order, until it returns false, which leaves the reader at
// its end.
std::vector<String> ReadAllLines(TextReader& reader) {
  std::vector<String> lines;
  String line;
  while (reader.readLine(line)) {
    lines.push_back(line);
    if (lines.size() > 1000) break;  // a reader that loops fails the test instead of hanging
  }
  return lines;
}

// Opens path with the given encoding, or lets the reader detect one from the file when none is
// passed.
std::vector<String> ReadAllLines(const String& path, std::optional<TextEncoding> encoding = {}) {
  TextReader reader(path, encoding);
  return ReadAllLines(reader);
}

TEST(TextWriter, EachEncodingWritesItsMarkAndLineEnds) {
  RunFolder folder(false);
  // UTF-8 gets its three-byte mark and Ansi gets none, and only Ansi turns the line feed of
  // writeln into CR LF. UTF-16 starts with a two-byte mark in its own byte order.
  const std::pair<TextEncoding, std::string> cases[] = {
      {TextEncoding::UTF8, "\xEF\xBB\xBF" "a\n"},
      {TextEncoding::Ansi, "a\r\n"},
      {TextEncoding::UTF16LE, std::string("\xFF\xFE" "a\0\n\0", 6)},
      {TextEncoding::UTF16BE, std::string("\xFE\xFF\0a\0\n", 6)},
  };
  for (const auto& [encoding, bytes] : cases) {
    TextWriter writer(u"out.txt", OpenMode::Trunc, encoding);
    writer.writeln(u"a");
    writer.close();
    EXPECT_EQ(ReadBytes("out.txt"), bytes) << static_cast<int>(encoding);
  }
}

TEST(TextWriter, NonAsciiTextInEveryEncoding) {
  RunFolder folder(false);
  // The first 5 units end with the first half of the pair. The expected output still treats the
  // two halves as one character, so the writer has to join them across the two writes.
  const String text = u"日本語 𝄞\n";  // a surrogate pair too
  const std::pair<TextEncoding, std::string> cases[] = {
      {TextEncoding::UTF8, "\xEF\xBB\xBF\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E \xF0\x9D\x84\x9E\n"},
      {TextEncoding::Ansi, "\x93\xFA\x96\x7B\x8C\xEA ?\r\n"},  // CP932 has no 𝄞
      {TextEncoding::UTF16LE, std::string("\xFF\xFE\xE5\x65\x2C\x67\x9E\x8A\x20\x00\x34\xD8\x1E\xDD\x0A\x00", 16)},
      {TextEncoding::UTF16BE, std::string("\xFE\xFF\x65\xE5\x67\x2C\x8A\x9E\x00\x20\xD8\x34\xDD\x1E\x00\x0A", 16)},
  };
  for (const auto& [encoding, bytes] : cases) {
    TextWriter writer(u"out.txt", OpenMode::Trunc, encoding);
    writer.write(text.substr(0, 5));  // the pair is split between two writes
    writer.write(text.substr(5));
    writer.close();
    EXPECT_EQ(ReadBytes("out.txt"), bytes) << static_cast<int>(encoding);
    // Reading back with the same encoding gives the line and then an empty one after the final
    // line feed. In Ansi the ? written for the missing character reads back as ?.
    EXPECT_EQ(ReadAllLines(u"out.txt", encoding),
              (std::vector<String>{encoding == TextEncoding::Ansi ? u"日本語 ?" : u"日本語 𝄞", u""}));
  }
}

// Pairs in one write, at both ends of the planes above the first: the code point each pair
// stands for is what the UTF-8 file holds, and what reading it gives back.
TEST(TextWriter, SurrogatePairsBecomeTheirCodePointsInUtf8) {
  RunFolder folder(false);
  const String text = u"\U00010000\U0001F600\U0010FFFF";
  {
    TextWriter writer(u"pairs.txt", OpenMode::Trunc, TextEncoding::UTF8);
    writer.write(text);
  }
  // The file holds three bytes of mark and then four per character: 3 + 3 × 4 = 15 bytes.
  EXPECT_EQ(ReadBytes("pairs.txt"), "\xEF\xBB\xBF\xF0\x90\x80\x80\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF");
  // No line feed is written, so reading gives exactly one line, with no empty line after it.
  EXPECT_EQ(ReadAllLines(u"pairs.txt", TextEncoding::UTF8), std::vector<String>{text});
}

TEST(TextWriter, UnwrittenFilesHoldOnlyTheUtf16Mark) {
  RunFolder folder(false);
  // A writer closed without writing leaves a UTF-16 file with its mark but a UTF-8 file empty, so
  // the UTF-8 mark goes out only with the first text.
  const std::pair<TextEncoding, std::string> cases[] = {
      {TextEncoding::UTF8, ""}, {TextEncoding::Ansi, ""},
      {TextEncoding::UTF16LE, "\xFF\xFE"}, {TextEncoding::UTF16BE, "\xFE\xFF"}};
  for (const auto& [encoding, bytes] : cases) {
    TextWriter(u"empty.txt", OpenMode::Trunc, encoding).close();
    EXPECT_EQ(ReadBytes("empty.txt"), bytes) << static_cast<int>(encoding);
  }
}

TEST(TextWriter, AppendContinuesInTheFilesOwnEncoding) {
  RunFolder folder(false);
  {
    // The braces close the writer before the bytes are read, so its output is on disk by then.
    TextWriter writer(u"new.txt", OpenMode::Append, TextEncoding::UTF16LE);
    writer.write(u"x");
  }
  EXPECT_EQ(ReadBytes("new.txt"), "\xEF\xBB\xBFx");  // a missing file starts as UTF-8

  // The file now starts with a UTF-8 mark, so the Ansi request is ignored and é is written as
  // UTF-8.
  TextWriter(u"new.txt", OpenMode::Append, TextEncoding::Ansi).write(u"é");
  EXPECT_EQ(ReadBytes("new.txt"), "\xEF\xBB\xBFx\xC3\xA9");  // no second mark

  TextWriter(u"be.txt", OpenMode::Trunc, TextEncoding::UTF16BE).write(u"a");
  // Appending after a big-endian mark continues big-endian: b is written as a zero byte then the
  // letter, with no new mark.
  TextWriter(u"be.txt", OpenMode::Append, TextEncoding::Ansi).write(u"b");
  EXPECT_EQ(ReadBytes("be.txt"), std::string("\xFE\xFF\0a\0b", 6));

  WriteBytes("plain.txt", "abc");
  // A non-empty file without a mark is taken as Ansi despite the UTF8 request, so the line feed
  // becomes CR LF and the character is written in the code page.
  TextWriter(u"plain.txt", OpenMode::Append, TextEncoding::UTF8).write(u"\n本");
  EXPECT_EQ(ReadBytes("plain.txt"), "abc\r\n\x96\x7B");  // no mark: Ansi

  WriteBytes("zero.txt", "");
  // An empty existing file is treated like a missing one: it starts as UTF-8 with its mark
  // although Ansi was asked for.
  TextWriter(u"zero.txt", OpenMode::Append, TextEncoding::Ansi).write(u"z");
  EXPECT_EQ(ReadBytes("zero.txt"), "\xEF\xBB\xBFz");
}

TEST(TextWriter, ClearEmptiesTheFileAndKeepsItsEncoding) {
  RunFolder folder(false);
  TextWriter writer(u"c.txt", OpenMode::Trunc, TextEncoding::UTF16LE);
  writer.write(u"old");
  // clear cuts the file back to its UTF-16LE mark, so "old" is gone and "n" follows the mark
  // directly.
  writer.clear();
  writer.write(u"n");
  TextWriter copy = writer;  // copies share the file; it closes with the last of them
  // writer lets go of the file here, yet nothing is lost, because copy still holds it and its
  // close writes the content checked below.
  writer = TextWriter();
  copy.close();
  EXPECT_EQ(ReadBytes("c.txt"), std::string("\xFF\xFEn\0", 4));
}

TEST(TextWriter, FlushWritesOutWhatIsBufferedAndKeepsTheFileOpen) {
  RunFolder folder(false);
  TextWriter writer(u"f.txt", OpenMode::Trunc, TextEncoding::UTF8);
  writer.write(u"ab");
  writer.flush();
  // flush puts the buffered ab on disk while the writer stays open, so a separate read already
  // sees it.
  EXPECT_EQ(ReadBytes("f.txt"), "\xEF\xBB\xBF" "ab");
  writer.write(u"c");
  writer.close();
  EXPECT_EQ(ReadBytes("f.txt"), "\xEF\xBB\xBF" "abc");
  writer.flush();  // closed: nothing to write out
}

TEST(TextWriter, CreatesMissingParentsAndReportsOpenFailures) {
  RunFolder folder(false);
  TextWriter writer(u"a/b/c.txt", OpenMode::Trunc, TextEncoding::UTF8);
  EXPECT_TRUE(writer.isOpened());
  // path() is the absolute path, built from the current directory.
  EXPECT_EQ(writer.path(), Utf8ToString((fs::current_path() / "a/b/c.txt").native()));

  fs::create_directory("dir");
  TextWriter failed;
  const std::string log = StderrOf([&] { failed.open(u"dir", TextEncoding::UTF8); });
  EXPECT_NE(log.find("[1] TextWriter \"dir\" のオープンに失敗しました。"), std::string::npos) << log;
  EXPECT_FALSE(failed.isOpened());
  EXPECT_TRUE(failed.path().empty());
  failed.writeln(u"ignored");  // does nothing
  // clear is called on the failed writer too; the test only needs it to return.
  failed.clear();
}

TEST(TextReader, LinesSplitAtLineFeedsWithOneMoreAfterAFinalOne) {
  RunFolder folder(false);
  // n line feeds give n + 1 lines: "\n\n" gives three empty lines, and an empty file gives one
  // empty line.
  const std::pair<std::string, std::vector<String>> cases[] = {
      {"x\ny", {u"x", u"y"}},
      {"x\n", {u"x", u""}},
      {"", {u""}},
      {"\n\n", {u"", u"", u""}},
      {"20000\n15000\n10000\n5000\n1000\n", {u"20000", u"15000", u"10000", u"5000", u"1000", u""}},
  };
  for (const auto& [bytes, lines] : cases) {
    WriteBytes("in.txt", bytes);
    EXPECT_EQ(ReadAllLines(u"in.txt"), lines) << bytes;
    // The same bytes after a UTF-8 mark must split the same way, with the mark not part of the
    // first line.
    WriteBytes("in.txt", "\xEF\xBB\xBF" + bytes);
    EXPECT_EQ(ReadAllLines(u"in.txt"), lines) << "UTF-8: " << bytes;
  }
}

TEST(TextReader, CarriageReturnsByEncoding) {
  RunFolder folder(false);
  WriteBytes("crlf.txt", "\xEF\xBB\xBF" "a\r\nb\rc\r");
  // In UTF-8 and Ansi, a CR right before a line feed is removed and any other CR stays in the
  // line. In UTF-16 every CR is dropped, so b CR c reads as bc.
  EXPECT_EQ(ReadAllLines(u"crlf.txt"), (std::vector<String>{u"a", u"b\rc\r"}));
  WriteBytes("crlf.txt", "a\r\nb\rc");
  EXPECT_EQ(ReadAllLines(u"crlf.txt"), (std::vector<String>{u"a", u"b\rc"}));
  WriteBytes("crlf16.txt", std::string("\xFF\xFE" "a\0\r\0\n\0b\0\r\0c\0", 14));
  EXPECT_EQ(ReadAllLines(u"crlf16.txt"), (std::vector<String>{u"a", u"bc"}));
}

TEST(TextReader, EncodingsFromMarksAndFromTheCaller) {
  RunFolder folder(false);
  WriteBytes("le.txt", std::string("\xFF\xFE" "h\0i\0", 6));
  TextReader detected(u"le.txt");
  EXPECT_EQ(detected.encoding(), TextEncoding::UTF16LE);
  EXPECT_EQ(ReadAllLines(detected), (std::vector<String>{u"hi"}));

  WriteBytes("be.txt", std::string("\xFE\xFF\0h\0i", 6));
  EXPECT_EQ(ReadAllLines(u"be.txt"), (std::vector<String>{u"hi"}));
  // Either mark is skipped, and the caller's byte order holds.
  EXPECT_EQ(ReadAllLines(u"be.txt", TextEncoding::UTF16LE), (std::vector<String>{u"栀椀"}));

  WriteBytes("nomark.txt", std::string("h\0i\0", 4));
  // Without a mark, UTF-16LE has to be asked for, and the bytes are then decoded from the first
  // one.
  EXPECT_EQ(ReadAllLines(u"nomark.txt", TextEncoding::UTF16LE), (std::vector<String>{u"hi"}));

  // UTF-8 without a mark is read in the code page: ASCII reads the same, the rest does not.
  WriteBytes("u8.txt", "ok \xE6\x97\xA5");
  TextReader ansi(u"u8.txt");
  EXPECT_EQ(ansi.encoding(), TextEncoding::Ansi);
  // Asking for UTF8 explicitly reads the same bytes as the writer meant them.
  EXPECT_EQ(ReadAllLines(u"u8.txt", TextEncoding::UTF8), (std::vector<String>{u"ok 日"}));

  WriteBytes("sjis.txt", "\x83\x75\x83\x8D\x83\x62\x83\x4E\x95\xF6\x82\xB5\r\n\\5");
  // CR LF splits the lines in Ansi, and the byte 0x5C reads back as the backslash U+005C.
  EXPECT_EQ(ReadAllLines(u"sjis.txt"), (std::vector<String>{u"ブロック崩し", u"\\5"}));
}

TEST(TextReader, AnsiRoundTripOfJapaneseText) {
  RunFolder folder(false);
  // Besides kana and kanji, these lines hold half-width kana, a full-width space and symbols,
  // which must all survive an Ansi round trip.
  const std::vector<String> lines = {u"ブロック崩し", u"ｶﾀｶﾅ　全角スペース", u"①～≒∵", u"20000"};
  {
    TextWriter writer(u"ansi.txt", OpenMode::Trunc, TextEncoding::Ansi);
    for (const String& line : lines) writer.writeln(line);
  }
  std::vector<String> expected = lines;
  expected.push_back(u"");
  EXPECT_EQ(ReadAllLines(u"ansi.txt", TextEncoding::Ansi), expected);
  // The first 14 bytes are six characters at two bytes each, 12 bytes, followed by CR LF.
  EXPECT_EQ(ReadBytes("ansi.txt").substr(0, 14), "\x83\x75\x83\x8D\x83\x62\x83\x4E\x95\xF6\x82\xB5\r\n");

  EXPECT_EQ(WideToAnsi(u"ブロック崩し"), "\x83\x75\x83\x8D\x83\x62\x83\x4E\x95\xF6\x82\xB5");
  EXPECT_EQ(AnsiToWide("\x83\x75\x83\x8D\x83\x62\x83\x4E\x95\xF6\x82\xB5"), u"ブロック崩し");
  // What the code page cannot hold, and bytes that are not code page 932.
  EXPECT_EQ(WideToAnsi(u"a€𝄞b"), "a??b");
  // A lead byte at the end with no trail byte, and a byte that starts no character, each become
  // U+FFFD, while the ASCII next to them is kept.
  EXPECT_EQ(AnsiToWide("a\x82"), u"a\uFFFD");
  EXPECT_EQ(AnsiToWide("\xFF" "b"), u"\uFFFDb");
}

TEST(TextReader, BytesThatAreNotTextEndTheReadingWithAWarning) {
  RunFolder folder(false);
  struct Case {
    std::string bytes;
    std::optional<TextEncoding> encoding;
    std::vector<String> lines;
  };
  // Decoding stops at the first bytes that are not text: the line so far is returned as the last
  // one, and nothing after it is read. A trailing odd byte in UTF-16 counts as such, so a lone "b"
  // is dropped and the last line is empty.
  const Case cases[] = {
      {"\xEF\xBB\xBF" "ok\nab\xFF" "cd\nnever\n", {}, {u"ok", u"ab"}},
      {"\xEF\xBB\xBF" "cut \xE6\x97", {}, {u"cut "}},
      {"\xEF\xBB\xBF\xED\xA0\x80", {}, {u""}},          // an encoded surrogate
      {"\xEF\xBB\xBF\xC0\xAF", {}, {u""}},              // an overlong "/"
      {"a\n\x82\n", TextEncoding::Ansi, {u"a", u""}},   // a lead byte with no trail
      {std::string("\xFF\xFE" "a\0\n\0b", 7), {}, {u"a", u""}},  // odd length
      {std::string("\xFE\xFF\0a\0", 5), {}, {u"a"}},
  };
  for (const Case& c : cases) {
    WriteBytes("bad.txt", c.bytes);
    std::vector<String> lines;
    const std::string log = StderrOf([&] { lines = ReadAllLines(u"bad.txt", c.encoding); });
    EXPECT_EQ(lines, c.lines) << c.bytes;
    // Each case logs a level-2 warning naming the file as it was passed, not its full path.
    EXPECT_NE(log.find("[2] TextReader \"bad.txt\" "), std::string::npos) << log;
  }
}

// A line past the reader's limit is cut there and ends the reading with a warning, in every
// encoding, so that a file of any size costs at most the limit: here the second line of each
// file is the rest of a sparse gigabyte.
TEST(TextReader, LinesPastTheLimitAreCutAndEndTheReading) {
  RunFolder folder(false);
  struct Case {
    std::string head;
    std::size_t limit;
    String cut;
  };
  // The limit counts file bytes, not characters: 4 bytes give abcd in UTF-8 and Ansi but only the
  // two UTF-16 units ab. In the fourth case a second three-byte character would end past byte 4,
  // so only one character is kept. The last case keeps the default limit, and the rest of the file
  // reads as NUL characters.
  const Case cases[] = {
      {"\xEF\xBB\xBF" "ok\nabcdef", 4, u"abcd"},
      {"ok\nabcdef", 4, u"abcd"},  // Ansi
      {std::string("\xFF\xFE" "o\0k\0\n\0a\0b\0c\0", 14), 4, u"ab"},
      {"\xEF\xBB\xBF" "ok\n\xE6\x97\xA5\xE6\x97\xA5", 4, u"日"},  // the cut splits a character
      {"\xEF\xBB\xBF" "ok\n", TextReader::kDefaultLineLimit, String(TextReader::kDefaultLineLimit, u'\0')},
  };
  for (const Case& c : cases) {
    test::WriteSparseFile("big.txt", c.head, std::uintmax_t{1} << 30);
    TextReader reader(u"big.txt");
    reader.setLineLimit(c.limit);
    std::vector<String> lines;
    const std::string log = StderrOf([&] { lines = ReadAllLines(reader); });
    // Exactly two lines come back, because the cut line ends the reading.
    ASSERT_EQ(lines.size(), 2u) << c.head;
    EXPECT_EQ(lines[0], u"ok");
    EXPECT_TRUE(lines[1] == c.cut) << c.head << ": " << lines[1].size() << " units";
    EXPECT_NE(log.find("[2] TextReader \"big.txt\" "), std::string::npos) << log;
  }
}

TEST(TextReader, FailedOpenLeavesTheLineUntouched) {
  RunFolder folder(false);
  TextReader reader;
  const std::string log = StderrOf([&] { EXPECT_FALSE(reader.open(u"missing.txt")); });
  EXPECT_EQ(log, "[1] TextReader \"missing.txt\" のオープンに失敗しました。\n");
  fs::create_directory("dir");
  // A second failed open, on a directory, is logged too, but its text is not checked here.
  StderrOf([&] { EXPECT_FALSE(reader.open(u"dir")); });
  String line = u"kept";
  EXPECT_FALSE(reader.isOpened());
  // readLine on a reader that is not open returns false without writing to line.
  EXPECT_FALSE(reader.readLine(line));
  EXPECT_EQ(line, u"kept");
  EXPECT_FALSE(fs::exists("missing.txt"));  // the reader creates nothing
}

TEST(TextReader, ReopeningSwitchesBetweenEncodingFamilies) {
  RunFolder folder(false);
  WriteBytes("a.txt", std::string("\xFF\xFE" "1\0", 4));
  WriteBytes("b.txt", "\xEF\xBB\xBF" "2\n3");
  TextReader reader(u"a.txt");
  String line;
  ASSERT_TRUE(reader.readLine(line));
  EXPECT_EQ(line, u"1");
  // Reopening must switch from UTF-16 to the UTF-8 file's own encoding and read it from its start.
  ASSERT_TRUE(reader.open(u"b.txt"));
  EXPECT_EQ(ReadAllLines(reader), (std::vector<String>{u"2", u"3"}));
  reader.close();
  // After close, readLine returns false.
  EXPECT_FALSE(reader.readLine(line));
}

}  // namespace
}  // namespace vxl
