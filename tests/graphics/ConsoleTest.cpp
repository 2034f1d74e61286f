// The print console's lines, history and wrapping: no window needed.
#include <gtest/gtest.h>

#include "graphics/Screen.hpp"

namespace vxl {
namespace {

// print moves text into history only at a line feed, so "c" then "d\ne" leaves "cd" in history and
// "e" as the current line. Of 101 printed lines the oldest, "0", is dropped.
TEST(ConsoleTest, PrintCommitsAtLineFeedsAndKeepsTheLast100Lines) {
  CScreen screen;
  screen.println(u"a\nb");
  EXPECT_EQ(screen.history(), (std::deque<String>{u"a", u"b"}));
  EXPECT_EQ(screen.currentLine(), u"");
  screen.print(u"c");
  screen.print(u"d\ne");
  EXPECT_EQ(screen.history().back(), u"cd");
  EXPECT_EQ(screen.currentLine(), u"e");
  screen.clear();
  EXPECT_TRUE(screen.history().empty());
  EXPECT_EQ(screen.currentLine(), u"");
  for (int i = 0; i < 101; ++i) screen.println(Utf8ToString(std::to_string(i)));
  ASSERT_EQ(screen.history().size(), 100u);
  EXPECT_EQ(screen.history().front(), u"1");
  EXPECT_EQ(screen.history().back(), u"100");
}

struct Case {
  const char* name;
  String current;
  std::deque<String> history;
  std::int32_t columns, rows;
  String text;
};
// Lets gtest name a failing row by its case name instead of dumping its fields.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class ConsoleTextTest : public ::testing::TestWithParam<Case> {};

// Results are compared as UTF-8 so a mismatch prints readably.
TEST_P(ConsoleTextTest, ComposesTheNewestLinesThatFit) {
  const Case& c = GetParam();
  EXPECT_EQ(StringToUtf8(ConsoleText(c.current, c.history, c.columns, c.rows)), StringToUtf8(c.text));
}

// Lines wrap every columns code points, a surrogate pair counting as one, and rows are taken
// newest first from the current line back. In TheLastEntryComesWhole, "new" takes one row and the
// 56-character entry six more, past the limit of five, so that entry is kept whole and "old" is
// dropped; a 62-character current line keeps only its last five rows.
INSTANTIATE_TEST_SUITE_P(
    Lines, ConsoleTextTest,
    ::testing::Values(
        Case{"Empty", u"", {}, 40, 20, u""},
        Case{"HistoryThenCurrent", u"now", {u"a", u"b"}, 40, 20, u"a\nb\nnow\n"},
        Case{"EmptyEntryIsAnEmptyLine", u"", {u"a", u"", u"b"}, 40, 20, u"a\n\nb\n"},
        Case{"WrapsAtTheColumnCount", u"", {u"abcdefghijkl"}, 10, 5, u"abcdefghij\nkl\n"},
        Case{"CarriageReturnsAreDropped", u"x\ry", {}, 10, 5, u"xy\n"},
        Case{"OnlyTheNewestRows", u"", {u"1", u"2", u"3", u"4", u"5", u"6", u"7"}, 10, 5, u"3\n4\n5\n6\n7\n"},
        // An entry that reaches the row count comes whole, even past it.
        Case{"TheLastEntryComesWhole", u"", {u"old", u"abcdefghijklmnopqrstuvwxyz0123456789ABCDEFGHIJKLMNOPQRST", u"new"}, 10, 5,
             u"abcdefghij\nklmnopqrst\nuvwxyz0123\n456789ABCD\nEFGHIJKLMN\nOPQRST\nnew\n"},
        Case{"CurrentLineStopsAtTheRowCount", u"abcdefghijklmnopqrstuvwxyz0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ", {u"old"}, 10, 5,
             u"uvwxyz0123\n456789ABCD\nEFGHIJKLMN\nOPQRSTUVWX\nYZ\n"},
        Case{"SurrogatePairIsOneColumn", u"\U0002000Babcdefghij", {}, 10, 5, u"\U0002000Babcdefghi\nj\n"}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vxl
