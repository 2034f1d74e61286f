// Any bytes as the game's stage file or ranking file. Reading must end, memory must follow the
// grid rather than the file, and a ranking insertion must write exactly the sorted table.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>

#include "game/Ranking.hpp"
#include "game/StageFile.hpp"

namespace {

void ReadStages(const std::string& text) {
  std::istringstream in(text);
  game::StageReader reader(in, "data.txt");
  game::Stage stage;
  std::size_t stages = 0;
  while (reader.next(stage, {640, 480}) == game::StageRead::Stage) {
    if (++stages > text.size()) std::abort();  // every stage takes at least one line
    if (stage.blockSize.x <= 0 || stage.blockSize.y <= 0 || stage.area.x <= 0 || stage.area.y <= 0 ||
        stage.area.x > 640 || stage.area.y > 480)
      std::abort();
    if (static_cast<std::int64_t>(stage.cells.size()) > std::max<std::int64_t>(game::CellCountOf(stage), 0))
      std::abort();
  }
}

std::string FileBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The ranking is written to a temporary file and renamed over the old one, so it needs a real
// file (not the in-memory one the readers get). Removed when the run ends; the name is kept in a
// plain array, which outlives every exit handler.
const std::string& RankingPath() {
  static char name[64];
  static const std::string path = [] {
    std::snprintf(name, sizeof name, "/tmp/voxil-fuzz-ranking-%d.txt", static_cast<int>(getpid()));
    std::atexit([] { unlink(name); });
    return std::string(name);
  }();
  return path;
}

void ReadAndInsertRanking(const std::uint8_t* data, std::size_t size) {
  const std::string& path = RankingPath();
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), size);
  game::Ranking ranking(path);
  ranking.load();
  if (ranking.entries().size() > game::kRankingPlaces) std::abort();
  if (FileBytes(path) != std::string(reinterpret_cast<const char*>(data), size)) std::abort();  // loading never writes

  std::vector<std::int32_t> table = ranking.entries();
  const std::uint32_t score = size >= 4 ? data[0] | data[1] << 8 | data[2] << 16 | std::uint32_t{data[3]} << 24 : 0;
  table.push_back(game::RankingValue(score));
  std::sort(table.begin(), table.end(), std::greater<>());
  table.pop_back();
  ranking.insert(score);
  if (FileBytes(path) != game::RankingFileText(table)) std::abort();
  if (ranking.entries().size() > game::kRankingPlaces) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  if (data[0] % 2 == 0)
    ReadStages(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
  else
    ReadAndInsertRanking(data + 1, size - 1);
  return 0;
}
