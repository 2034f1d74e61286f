#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "game/PlayField.hpp"
#include "game/StageFile.hpp"
#include "support/Files.hpp"
#include "support/RunFolder.hpp"
#include "vxl/TextEncoding.hpp"

namespace game {
namespace {

using vxl::Point;
using vxl::test::StderrOf;

constexpr Point kWindow{640, 480};

// Every stage of `text`, as the game reads them one after the other.
std::vector<Stage> ReadAll(const std::string& text, Point maxArea = kWindow) {
  std::istringstream in(text);
  StageReader reader(in, "data.txt");
  std::vector<Stage> stages;
  Stage stage;
  while (reader.next(stage, maxArea) == StageRead::Stage) {
    stages.push_back(stage);
    if (stages.size() > 1000) break;  // a reader that loops fails instead of hanging
  }
  return stages;
}

std::string Cells(const Stage& stage) {
  std::string bits;
  for (const bool cell : stage.cells) bits += cell ? '1' : '0';
  return bits;
}

std::string Repeat(const std::string& part, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += part;
  return text;
}

TEST(StageFile, FullStageThenEofEndsTheGame) {
  const std::string text = "AREA 480 200\nBLOCK 40 20\nSTAGE one\nDATA\n" +
                           Repeat("1 1 1 1 1 1 1 1 1 1 1 1\n", 10) + "END\nEOF\nSTAGE two\nDATA\nEND\n";
  const std::vector<Stage> stages = ReadAll(text);
  ASSERT_EQ(stages.size(), 1u);
  EXPECT_EQ(stages[0].name, u"one");
  EXPECT_EQ(stages[0].area, Point(480, 200));
  EXPECT_EQ(stages[0].blockSize, Point(40, 20));
  EXPECT_EQ(Cells(stages[0]), std::string(120, '1'));
  Field field;
  StartStage(field, stages[0]);
  EXPECT_EQ(field.blocks.size(), 120u);
  EXPECT_EQ(field.blocks.back(), vxl::Rect(440, 240, 40, 20));
}

// One stage on a 4 x 3 grid (area 160 x 60, blocks 40 x 20), its rows as given.
struct RowCase {
  const char* name;
  const char* rows;
  const char* cells;
};

class StageRows : public ::testing::TestWithParam<RowCase> {};

TEST_P(StageRows, ReadAsCells) {
  const std::vector<Stage> stages =
      ReadAll(std::string("AREA 160 60\nBLOCK 40 20\nDATA\n") + GetParam().rows + "END\n");
  ASSERT_EQ(stages.size(), 1u);
  EXPECT_EQ(Cells(stages[0]), GetParam().cells);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, StageRows,
    ::testing::Values(
        RowCase{"ZeroIsEmptyAnyOtherNumberABlock", "1 0 -3 0\n0 99999999999 0 x\n0 0 0 0\n", "101001000000"},
        RowCase{"MissingRowsFillButTheLastCell", "0 0 0 0\n", "00001111111"},
        RowCase{"ShortRowIsAFullRow", "0\n0 0 0 0\n0 0 0 0\n", "111100000000"},
        RowCase{"ExtraWordsIgnored", "0 0 0 0 1 1\n0 0 0 0\n0 0 0 0 junk\n", "000000000000"},
        RowCase{"LowerCaseEndIsARow", "end\n0 0 0 0\n0 0 0 0\n", "111100000000"},
        RowCase{"NumbersWithUnits", "0 1px 0 0x1\n0 0 0 0\n0 0 0 0\n", "010000000000"},
        RowCase{"BlankLinesAreNoRows", "\n   \t\n0 0 0 0\n\n0 0 0 0\n0 0 0 0\n", "000000000000"},
        RowCase{"RowsPastTheGridAreDropped", "0 0 0 0\n0 0 0 0\n0 0 0 0\n1 1 1 1\n1 1 1 1\n", "000000000000"},
        RowCase{"NoRowsAtAll", "", "11111111111"}),
    [](const ::testing::TestParamInfo<RowCase>& info) { return std::string(info.param.name); });

TEST(StageFile, KeywordsAreWholeCaseSensitiveFirstWords) {
  const std::vector<Stage> stages = ReadAll(
      "# comments are free text\nend\nStage lower\nSTAGE Blue Sky\nAREA 80 20 more\nBLOCK 40px 20px\n"
      "DATA\nEOF\n0 0\nEND\n");
  ASSERT_EQ(stages.size(), 1u);
  EXPECT_EQ(stages[0].name, u"Blue");
  EXPECT_EQ(stages[0].area, Point(80, 20));
  EXPECT_EQ(Cells(stages[0]), "11");  // "EOF" after DATA is a short row
}

TEST(StageFile, CrLfReadsLikeLf) {
  const std::string lf = "AREA 160 40\nSTAGE crlf\nDATA\n1 0 1 0\n0 1 0 1\nEND\nSTAGE next\nDATA\nEND\nEOF\n";
  std::string crlf;
  for (const char c : lf) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  const std::vector<Stage> a = ReadAll(lf), b = ReadAll(crlf);
  ASSERT_EQ(a.size(), 2u);
  ASSERT_EQ(b.size(), 2u);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(b[i].name, a[i].name);
    EXPECT_EQ(Cells(b[i]), Cells(a[i]));
  }
  EXPECT_EQ(Cells(b[0]), "10100101");
}

TEST(StageFile, SizesAndNameCarryOverButDataMustBeRepeated) {
  const std::vector<Stage> stages =
      ReadAll("AREA 80 40\nSTAGE first\nDATA\n1 0\n0 1\nEND\n1 1\nDATA\n0 0\nEND\nBLOCK 80 40\nDATA\nEND\n");
  ASSERT_EQ(stages.size(), 3u);
  EXPECT_EQ(Cells(stages[0]), "1001");
  EXPECT_EQ(stages[1].name, u"first");
  EXPECT_EQ(Cells(stages[1]), "001");  // "1 1" before DATA is no row
  EXPECT_EQ(stages[2].blockSize, Point(80, 40));
  EXPECT_EQ(Cells(stages[2]), "");  // one cell, and the last one stays empty
}

TEST(StageFile, TheTextEndingEndsTheGame) {
  EXPECT_EQ(ReadAll("").size(), 0u);
  EXPECT_EQ(ReadAll("DATA\n1 1\n").size(), 0u);                // a stage without END is never played
  EXPECT_EQ(ReadAll("AREA 80 20\nDATA\nEND\nDATA\n").size(), 1u);  // no EOF after the last stage
  EXPECT_EQ(ReadAll("EOF\nDATA\nEND\n").size(), 0u);
}

TEST(StageFile, UnusableSizesAreRefusedAndThePreviousKept) {
  struct Case {
    const char* line;
    Point block, area;
  };
  const Case cases[] = {
      {"BLOCK 0 20", {40, 20}, {480, 480}},         {"BLOCK 40 -1", {40, 20}, {480, 480}},
      {"BLOCK x y", {40, 20}, {480, 480}},          {"BLOCK 40", {40, 20}, {480, 480}},
      {"AREA 0 0", {40, 20}, {480, 480}},           {"AREA 641 100", {40, 20}, {480, 480}},
      {"AREA 99999999999 9", {40, 20}, {480, 480}}, {"AREA 100", {40, 20}, {480, 480}},
      {"AREA 640 480", {40, 20}, {640, 480}},       {"BLOCK 1000 1", {1000, 1}, {480, 480}},
  };
  for (const Case& c : cases) {
    std::vector<Stage> stages;
    const std::string log = StderrOf([&] { stages = ReadAll(std::string(c.line) + "\nDATA\nEND\n"); });
    ASSERT_EQ(stages.size(), 1u) << c.line;
    EXPECT_EQ(stages[0].blockSize, c.block) << c.line;
    EXPECT_EQ(stages[0].area, c.area) << c.line;
    const bool refused = c.block == kDefaultBlockSize && c.area == kDefaultArea;
    EXPECT_EQ(log.find("data.txt 1 行目") != std::string::npos, refused) << c.line << "\n" << log;
  }
}

TEST(StageFile, GridWithoutCellsEndsItsFill) {
  // A block wider than the field makes no columns; the fill must not run on.
  const std::vector<Stage> stages = ReadAll("BLOCK 1000 20\nDATA\n1\nEND\nEOF\n");
  ASSERT_EQ(stages.size(), 1u);
  EXPECT_EQ(CellCountOf(stages[0]), 0);
  EXPECT_TRUE(stages[0].cells.empty());
}

TEST(StageFile, MemoryFollowsTheGridNotTheFile) {
  // Many short rows on a grid of one-pixel blocks, and one line of 3 MB without a line feed.
  const std::string text = "AREA 640 480\nBLOCK 1 1\nDATA\n" + Repeat("x\n", 200000) + "END\nSTAGE " +
                           std::string(3 << 20, 'n');
  std::vector<Stage> stages;
  StderrOf([&] { stages = ReadAll(text); });
  ASSERT_EQ(stages.size(), 1u);
  EXPECT_EQ(stages[0].cells.size(), 640u * 480u);
}

// A stage load never reads more than a stage file can hold: a sparse 2 GB data.txt ends at the
// limit with a warning, and a stage behind the limit is never reached.
TEST(StageFile, ReadingStopsAtTheFileLimit) {
  vxl::test::RunFolder folder(false);
  vxl::test::WriteSparseFile("data.txt", "STAGE a\nDATA\nEND\n", std::uintmax_t{2} << 30);
  StageFile file;
  Stage stage;
  ASSERT_TRUE(file.open("data.txt"));
  ASSERT_EQ(file.next(stage, kWindow), StageRead::Stage);
  std::string log = StderrOf([&] { EXPECT_EQ(file.next(stage, kWindow), StageRead::NoMore); });
  EXPECT_NE(log.find("data.txt"), std::string::npos) << log;

  std::string hidden(StageReader::kMaxFileBytes, '\n');
  hidden += "STAGE late\nDATA\nEND\n";
  std::vector<Stage> stages;
  log = StderrOf([&] { stages = ReadAll(hidden); });
  EXPECT_TRUE(stages.empty());
  EXPECT_NE(log.find("data.txt"), std::string::npos) << log;
}

// The side panel shows one line of the name: 5,300 distinct kanji (a name that would fill
// glyph atlases on every frame) keep only their first kMaxStageNameLength.
TEST(StageFile, LongNamesAreCut) {
  std::string kanji;  // code page 932: kanji lead bytes 0x89-0x9F and 0xE0-0xEA, trail bytes 0x40-0xFC but 0x7F
  for (int lead = 0x89; lead <= 0xEA && kanji.size() < 2 * 5300; lead = lead == 0x9F ? 0xE0 : lead + 1)
    for (int trail = 0x40; trail <= 0xFC && kanji.size() < 2 * 5300; ++trail)
      if (trail != 0x7F) kanji += {static_cast<char>(lead), static_cast<char>(trail)};
  ASSERT_EQ(kanji.size(), 2u * 5300);
  const std::vector<Stage> stages = ReadAll("STAGE " + kanji + "\nDATA\nEND\n");
  ASSERT_EQ(stages.size(), 1u);
  EXPECT_EQ(stages[0].name.size(), kMaxStageNameLength);
  EXPECT_EQ(stages[0].name, vxl::AnsiToWide(kanji).substr(0, kMaxStageNameLength));
}

TEST(StageFile, OpeningTwiceStartsAgainAndMissingFilesAreReported) {
  vxl::test::RunFolder folder(false);
  folder.writeFile("data.txt", "STAGE a\nDATA\nEND\nSTAGE b\nDATA\nEND\n");
  StageFile file;
  Stage stage;
  ASSERT_TRUE(file.open("data.txt"));
  ASSERT_EQ(file.next(stage, kWindow), StageRead::Stage);
  EXPECT_EQ(stage.name, u"a");
  ASSERT_EQ(file.next(stage, kWindow), StageRead::Stage);
  EXPECT_EQ(stage.name, u"b");
  EXPECT_EQ(file.next(stage, kWindow), StageRead::NoMore);
  ASSERT_TRUE(file.open("data.txt"));
  ASSERT_EQ(file.next(stage, kWindow), StageRead::Stage);
  EXPECT_EQ(stage.name, u"a");

  // A FIFO with no writer is refused at once, not waited on.
  std::filesystem::create_directory(folder.path() / "folder.txt");
  ASSERT_EQ(mkfifo((folder.path() / "fifo.txt").c_str(), 0600), 0);
  for (const char* path : {"missing.txt", "folder.txt", "fifo.txt"}) {
    bool opened = true;
    const std::string log = StderrOf([&] { opened = file.open(path); });
    EXPECT_FALSE(opened) << path;
    EXPECT_FALSE(file.isOpen()) << path;
    EXPECT_NE(log.find(path), std::string::npos) << log;
    EXPECT_EQ(file.next(stage, kWindow), StageRead::NoMore);
  }
}

// The stages the game ships with: plain ASCII, at least five, each named, each with blocks, and
// every block well above the ball on the paddle (its top at y 384) on the window the game opens.
TEST(StageFile, ShippedStagesFitTheWindow) {
  const std::string text = vxl::test::ReadBytes(std::string(VXL_SOURCE_DIR) + "/game/data.txt");
  EXPECT_TRUE(std::all_of(text.begin(), text.end(), [](char c) { return c == '\n' || (c >= ' ' && c < 127); }));
  std::vector<Stage> stages;
  const std::string log = StderrOf([&] { stages = ReadAll(text); });
  EXPECT_EQ(log, "");  // no size refused
  ASSERT_GE(stages.size(), 5u);
  std::vector<vxl::String> names;
  for (const Stage& stage : stages) {
    names.push_back(stage.name);
    EXPECT_LE(stage.area.x, 480) << "the panel needs the rest of the window";
    Field field;
    StartStage(field, stage);
    EXPECT_GT(field.blocks.size(), 10u);
    for (const vxl::Rect& block : field.blocks) EXPECT_LE(block.y + block.h, 340);
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(std::unique(names.begin(), names.end()), names.end());
  EXPECT_EQ(std::count(names.begin(), names.end(), kDefaultStageName), 0);
}

}  // namespace
}  // namespace game
