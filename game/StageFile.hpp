#pragma once
// The stage file: stages one after the other, each with its field and block sizes, a name and a
// grid of cells. Lines are split at blanks; only the first word says what a line is.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <istream>
#include <memory>
#include <string>
#include <vector>

#include "file/RegularFile.hpp"
#include "vxl/Geometry.hpp"
#include "vxl/String.hpp"

namespace game {

inline const vxl::Point kDefaultBlockSize{40, 20};
inline const vxl::Point kDefaultArea{480, 480};
inline const vxl::String kDefaultStageName = u"***";
// A line of the side panel and more.
inline constexpr std::size_t kMaxStageNameLength = 256;

// What one stage read leaves behind. Sizes and name carry over to the next stage unless it sets
// them again; the cells are the current stage's only, row by row, true for a block.
struct Stage {
  vxl::Point blockSize = kDefaultBlockSize;
  vxl::Point area = kDefaultArea;
  vxl::String name = kDefaultStageName;
  std::vector<bool> cells;
};

// Back to the sizes and name a new game starts with.
void ResetStage(Stage& stage);

// Columns and rows of the grid, and the cell count (area width / block width) * area height /
// block height as the fill rule counts it. All 0 for sizes that make no grid.
std::int64_t ColumnsOf(const Stage& stage);
std::int64_t RowsOf(const Stage& stage);
std::int64_t CellCountOf(const Stage& stage);

enum class StageRead { Stage, NoMore };

// Reads stages from a stream. `maxArea` is the largest field a stage may ask for (the window):
// sizes of zero or less, or a field larger than that, are refused with a warning and the previous
// sizes stay. Lines longer than kMaxLineBytes are cut there; cells beyond the grid are dropped,
// so a stage of any length costs memory in proportion to its grid only. Past kMaxFileBytes the
// text ends (with a warning), so that no file makes a stage load take long. Names are cut to
// kMaxStageNameLength UTF-16 units.
class StageReader {
 public:
  static constexpr std::size_t kMaxLineBytes = 1 << 20;
  static constexpr std::uint64_t kMaxFileBytes = 8 << 20;

  StageReader(std::istream& in, std::string sourceName) : m_in(in), m_sourceName(std::move(sourceName)) {}

  // The next stage into `stage` (its cells emptied first), or NoMore at "EOF" or at the end of
  // the text, which also ends a stage that has no "END".
  StageRead next(Stage& stage, vxl::Point maxArea);

 private:
  bool readLine(std::string& line);
  void readRow(std::string_view line, Stage& stage) const;
  void setSize(std::string_view line, vxl::Point& size, const char* keyword, vxl::Point maxSize);

  std::istream& m_in;
  std::string m_sourceName;
  std::int64_t m_lineNumber = 0;
  std::uint64_t m_bytesRead = 0;
};

// "data.txt" as the game reads it: opened afresh for every new game, read on stage by stage.
class StageFile {
 public:
  // Closes what was open and opens `path` at its first line. False, with the reason logged, when
  // it cannot be read.
  bool open(const std::filesystem::path& path);
  bool isOpen() const { return m_reader != nullptr; }
  // NoMore when nothing is open.
  StageRead next(Stage& stage, vxl::Point maxArea);

 private:
  vxl::RegularFileStream m_stream;
  std::unique_ptr<StageReader> m_reader;
};

}  // namespace game
