#pragma once
// The high-score table kept in "ranking.txt": decimal numbers, one a line, in UTF-8 with a
// byte-order mark. The table has six places; the sixth of a fresh file is the 0 that its final
// line feed reads as.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

inline constexpr std::size_t kRankingPlaces = 6;
// The bytes one line of the file may take, so that a file of any size is read in a moment.
inline constexpr std::size_t kRankingLineLimit = 64;
inline constexpr std::string_view kDefaultRankingText = "20000\n15000\n10000\n5000\n1000\n";

// A score as the table stores it: 32-bit signed, scores beyond that range kept at its top.
std::int32_t RankingValue(std::uint32_t score);

// "1st", "2nd", "3rd", "4th", ... "11th", "12th", "13th", "21st".
std::string Ordinal(std::int64_t place);

// The file's bytes for these entries: the mark, then each entry and a line feed.
std::string RankingFileText(const std::vector<std::int32_t>& entries);

// Writes `bytes` to a temporary file beside `target` and renames it over `target`, so that the
// old file stays whole until the new one is complete. `beforeRename` runs between the two steps
// (tests stop the process there). False, with the reason logged, when anything failed; the old
// file is then untouched.
bool ReplaceFile(const std::filesystem::path& target, std::string_view bytes,
                 const std::function<void()>& beforeRename = {});

class Ranking {
 public:
  explicit Ranking(std::filesystem::path path = "ranking.txt") : m_path(std::move(path)) {}

  // Refills the table from the file: at most six entries, a line that is no number counts 0.
  // A missing file is created with the default table first; a file that exists but cannot be
  // read is left alone and the table is empty.
  void load();

  // Adds a score: the table sorted from the highest, written without its lowest entry, and read
  // back. When the file cannot be written (or could not be read, and so is not replaced), the
  // table keeps the new score in memory.
  void insert(std::uint32_t score);

  const std::vector<std::int32_t>& entries() const { return m_entries; }

 private:
  std::filesystem::path m_path;
  std::vector<std::int32_t> m_entries;
  bool m_fileUnreadable = false;
};

}  // namespace game
