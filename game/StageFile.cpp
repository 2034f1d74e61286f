// The stage file reader.
#include "game/StageFile.hpp"

#include <algorithm>
#include <string_view>
#include <system_error>

#include "game/Number.hpp"
#include "vxl/Log.hpp"
#include "vxl/TextEncoding.hpp"

namespace game {
namespace {

// The next blank-separated word of `rest`, which moves past it; empty when none is left.
std::string_view NextWord(std::string_view& rest) {
  // Only the word and the blanks before it are removed, so "  AREA 480 400" yields AREA and leaves
  // " 480 400".
  std::size_t begin = 0;
  while (begin < rest.size() && IsBlank(rest[begin])) ++begin;
  std::size_t end = begin;
  while (end < rest.size() && !IsBlank(rest[end])) ++end;
  const std::string_view word = rest.substr(begin, end - begin);
  rest.remove_prefix(end);
  return word;
}

// The side panel shows one line of the name; a longer one would only fill the glyph cache.
vxl::String StageName(std::string_view word) {
  // The byte cut bounds the conversion work before the character limit applies.
  vxl::String name = vxl::AnsiToWide(word.substr(0, kMaxStageNameLength * 4));
  if (name.size() <= kMaxStageNameLength) return name;
  std::size_t keep = kMaxStageNameLength;
  // A high surrogate at the cut would lose its partner, so the name ends one unit shorter instead.
  if (name[keep - 1] >= 0xD800 && name[keep - 1] <= 0xDBFF) --keep;  // never half a surrogate pair
  name.resize(keep);
  return name;
}

std::string SizeText(vxl::Point size) { return std::to_string(size.x) + " × " + std::to_string(size.y); }

}  // namespace

void ResetStage(Stage& stage) {
  stage.blockSize = kDefaultBlockSize;
  stage.area = kDefaultArea;
  stage.name = kDefaultStageName;
  stage.cells.clear();
}

// Zero for a non-positive size; an area 480 wide with 40 wide blocks gives 12 columns, 470 gives
// 11.
std::int64_t ColumnsOf(const Stage& stage) {
  if (stage.blockSize.x <= 0 || stage.area.x <= 0) return 0;
  return std::int64_t{stage.area.x} / stage.blockSize.x;
}

std::int64_t RowsOf(const Stage& stage) {
  if (stage.blockSize.y <= 0 || stage.area.y <= 0) return 0;
  return std::int64_t{stage.area.y} / stage.blockSize.y;
}

std::int64_t CellCountOf(const Stage& stage) {
  if (RowsOf(stage) == 0) return 0;
  return ColumnsOf(stage) * stage.area.y / stage.blockSize.y;
}

bool StageReader::readLine(std::string& line) {
  line.clear();
  // Every byte, line feeds included, counts toward kMaxFileBytes; at that count the stream is
  // marked ended and later calls return false.
  std::streambuf* buffer = m_in.rdbuf();
  if (!buffer || !m_in.good()) return false;
  bool any = false;
  for (;;) {
    if (m_bytesRead == kMaxFileBytes) {
      vxl::Log(vxl::LogLevel::Warning, m_sourceName + ": " + std::to_string(kMaxFileBytes) +
                                           " バイトを超えた先は読みません。");
      m_in.setstate(std::ios::eofbit);
      break;
    }
    const int c = buffer->sbumpc();
    if (c == std::char_traits<char>::eof()) {
      m_in.setstate(std::ios::eofbit);
      break;
    }
    ++m_bytesRead;
    any = true;
    if (c == '\n') break;
    // Bytes past kMaxLineBytes are still consumed but dropped, so an overlong line is cut short
    // rather than split into several.
    if (line.size() < kMaxLineBytes) line.push_back(static_cast<char>(c));
  }
  // An empty line still returns true; only a call that read no byte reports the end.
  if (!any) return false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  ++m_lineNumber;
  return true;
}

void StageReader::readRow(std::string_view line, Stage& stage) const {
  const std::int64_t columns = ColumnsOf(stage);
  // Room left in the grid, clamped at zero, caps how many cells this row may add.
  const std::int64_t room = CellCountOf(stage) - static_cast<std::int64_t>(stage.cells.size());
  // Cells past the grid are never used; leaving them out bounds the memory a stage can take.
  const std::int64_t kept = std::min(columns, std::max<std::int64_t>(room, 0));
  std::string_view rest = line;
  std::int64_t words = 0;
  while (words < columns && !NextWord(rest).empty()) ++words;
  // A row with fewer words than columns is taken as a full row of blocks: with 12 columns, "1 0 1"
  // adds 12 filled cells while the grid has room.
  if (words < columns) {
    stage.cells.insert(stage.cells.end(), static_cast<std::size_t>(kept), true);
    return;
  }
  rest = line;
  // Otherwise each word that parses to nonzero is a block; words past the column count are
  // ignored.
  for (std::int64_t i = 0; i < kept; ++i) stage.cells.push_back(ParseNumber(NextWord(rest)) != 0);
}

void StageReader::setSize(std::string_view line, vxl::Point& size, const char* keyword, vxl::Point maxSize) {
  std::string_view rest = line;
  NextWord(rest);
  const std::string_view first = NextWord(rest);
  const std::string_view second = NextWord(rest);
  const std::string where = m_sourceName + " " + std::to_string(m_lineNumber) + " 行目: " + keyword;
  if (second.empty()) {
    vxl::Log(vxl::LogLevel::Warning, where + " に幅と高さがありません。" + SizeText(size) + " のままにします。");
    return;
  }
  const vxl::Point wanted{ParseNumber(first), ParseNumber(second)};
  // Each axis must lie from 1 to maxSize; for BLOCK that is only positivity. A word like abc
  // parses to 0 and is rejected.
  if (wanted.x <= 0 || wanted.y <= 0 || wanted.x > maxSize.x || wanted.y > maxSize.y) {
    vxl::Log(vxl::LogLevel::Warning, where + " の大きさ " + SizeText(wanted) + " は使えません (1 から " +
                                         SizeText(maxSize) + " まで)。" + SizeText(size) + " のままにします。");
    return;
  }
  size = wanted;
}

StageRead StageReader::next(Stage& stage, vxl::Point maxArea) {
  constexpr vxl::Point kAnyBlock{std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::max()};
  // Block size, area and name are not reset, so a stage that omits them keeps the previous stage's
  // values.
  stage.cells.clear();
  bool data = false;
  std::string line;
  while (readLine(line)) {
    std::string_view rest = line;
    const std::string_view keyword = NextWord(rest);
    if (keyword.empty()) continue;
    if (keyword == "END") {
      // With 156 cells and 40 read, blocks pad the cells to 155; a grid of 0 cells asks for none.
      const std::int64_t cells = CellCountOf(stage);
      // The last cell is left empty on purpose: a filled grid always has one gap at the bottom right.
      if (static_cast<std::int64_t>(stage.cells.size()) < cells - 1)
        stage.cells.resize(static_cast<std::size_t>(cells - 1), true);
      return StageRead::Stage;
    }
    // After DATA every non-blank line but END is a row, even one starting with EOF or BLOCK.
    if (data) {
      readRow(line, stage);
    } else if (keyword == "EOF") {
      return StageRead::NoMore;
    } else if (keyword == "DATA") {
      data = true;
    } else if (keyword == "BLOCK") {
      setSize(line, stage.blockSize, "BLOCK", kAnyBlock);
    } else if (keyword == "AREA") {
      setSize(line, stage.area, "AREA", maxArea);
    } else if (keyword == "STAGE") {
      const std::string_view name = NextWord(rest);
      if (!name.empty()) stage.name = StageName(name);
    }
  }
  // A file that ends without END reports no more stages, even when rows were read.
  return StageRead::NoMore;
}

bool StageFile::open(const std::filesystem::path& path) {
  // Dropped first, so after a failed open next() reports no more stages.
  m_reader.reset();
  // Only a regular file is read: a FIFO with no writer would hold the game on its title screen.
  if (!m_stream.open(path)) {
    vxl::Log(vxl::LogLevel::Fail, "ステージファイル \"" + path.string() + "\" を読めません。タイトルに戻ります。");
    return false;
  }
  m_reader = std::make_unique<StageReader>(m_stream, path.string());
  return true;
}

StageRead StageFile::next(Stage& stage, vxl::Point maxArea) {
  if (!m_reader) return StageRead::NoMore;
  return m_reader->next(stage, maxArea);
}

}  // namespace game
