// The ranking file: reading, the default table, and safe replacement.
#include "game/Ranking.hpp"

#include <algorithm>
#include <functional>
#include <limits>
#include <system_error>

#include "file/ReplaceFile.hpp"
#include "game/Number.hpp"
#include "vxl/FileSystem.hpp"
#include "vxl/Log.hpp"
#include "vxl/TextEncoding.hpp"
#include "vxl/TextReader.hpp"

namespace game {
namespace {

// Put before the first entry of every file this code writes.
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

vxl::String WidePath(const std::filesystem::path& path) { return vxl::Utf8ToString(path.string()); }

}  // namespace

// Compared as unsigned against the int32 maximum, so the cast never goes negative: 3000000000
// becomes 2147483647.
std::int32_t RankingValue(std::uint32_t score) {
  constexpr std::uint32_t kTop = std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(std::min(score, kTop));
}

std::string Ordinal(std::int64_t place) {
  // The last two digits catch the teens: 112 gives 112th, but 122 reaches the switch and gives
  // 122nd. Zero and negative places end in th.
  const std::int64_t lastTwo = place % 100;
  const char* suffix = "th";
  if (lastTwo < 11 || lastTwo > 13) {
    switch (place % 10) {
      case 1: suffix = "st"; break;
      case 2: suffix = "nd"; break;
      case 3: suffix = "rd"; break;
      default: break;
    }
  }
  return std::to_string(place) + suffix;
}

std::string RankingFileText(const std::vector<std::int32_t>& entries) {
  std::string text(kUtf8Mark);
  for (const std::int32_t entry : entries) text += std::to_string(entry) + "\n";
  return text;
}

bool ReplaceFile(const std::filesystem::path& target, std::string_view bytes,
                 const std::function<void()>& beforeRename) {
  const bool written = vxl::ReplaceFileWith(
      target, [&](std::FILE* out) { return std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size(); },
      beforeRename);
  if (!written)
    vxl::Log(vxl::LogLevel::Fail, "\"" + target.string() + "\" に書き込めませんでした。ファイルは変更していません。");
  return written;
}

void Ranking::load() {
  const vxl::String path = WidePath(m_path);
  vxl::TextReader reader(path);
  if (!reader.isOpened()) {
    if (vxl::FileSystem::Exists(path)) {
      // Whatever is in there may be the player's only copy of the table: leave it be.
      vxl::Log(vxl::LogLevel::Warning, "\"" + m_path.string() + "\" を読めないため、ランキングは空です。ファイルは変更しません。");
      m_entries.clear();
      m_fileUnreadable = true;
      return;
    }
    // A failed write is already logged here; the reopen then fails and the table stays empty.
    ReplaceFile(m_path, std::string(kUtf8Mark) + std::string(kDefaultRankingText));
    reader.open(path);
  }
  // A file that could not be created is not marked unreadable, so a later insert tries to write it
  // again.
  m_fileUnreadable = !reader.isOpened() && vxl::FileSystem::Exists(path);
  // A score takes a dozen bytes; a longer line is no table of ours and ends the reading there.
  reader.setLineLimit(kRankingLineLimit);
  m_entries.clear();
  vxl::String line;
  // A line of text counts 0 and 15000pts counts 15000.
  while (m_entries.size() < kRankingPlaces && reader.readLine(line))
    m_entries.push_back(ParseNumber(vxl::WideToAnsi(line)));
}

void Ranking::insert(std::uint32_t score) {
  m_entries.push_back(RankingValue(score));
  std::sort(m_entries.begin(), m_entries.end(), std::greater<>());
  // With six entries and a new score, the lowest of the seven is dropped from the file, possibly
  // the new score itself.
  const std::vector<std::int32_t> kept(m_entries.begin(), m_entries.end() - 1);
  if (m_fileUnreadable) {
    vxl::Log(vxl::LogLevel::Warning, "\"" + m_path.string() + "\" を読めなかったため、新しいスコアは書き込みません。");
  } else if (ReplaceFile(m_path, RankingFileText(kept))) {
    load();
    return;
  }
  // Reached only without a reload: the in-memory table is cut back to six.
  if (m_entries.size() > kRankingPlaces) m_entries.resize(kRankingPlaces);
}

}  // namespace game
