// Any bytes as the game's stage file or ranking file. Reading must end, memory must follow the
// grid rather than the file, and a ranking insertion must write exactly the sorted table.
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>

#include "FuzzFile.hpp"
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

void ReadAndInsertRanking(const std::uint8_t* data, std::size_t size) {
  vxl::fuzz::WriteScratch(data, size);
  const std::string path = vxl::fuzz::ScratchPath();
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
