// The ranking on screen.
#include <string>

#include "game/Scenes.hpp"
#include "vxl/Input.hpp"

namespace game {

STATE RankingScene(Game& game) {
  game.fonts[0](u"RANKING").drawCenterX(50, kWhite, 1.0);
  const std::vector<std::int32_t>& entries = game.ranking.entries();
  // Draws as many lines as the table holds, which after load is at most six.
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const std::int64_t place = static_cast<std::int64_t>(i) + 1;
    const std::string line = Ordinal(place) + " " + std::to_string(entries[i]);
    // Each place sits 50 pixels below the last, starting at 110 for 1st and reaching 360 for 6th.
    game.fonts[1](vxl::Utf8ToString(line)).drawCenterX(static_cast<double>(50 * place + 60), kWhite, 1.0);
  }
  return vxl::KeyReturn.clicked() ? STATE::Title : STATE::Ranking;
}

}  // namespace game
