// The two screens that close a game: all stages cleared, and game over with retry.
#include <string>

#include "game/Scenes.hpp"
#include "vxl/Input.hpp"

namespace game {

STATE ClearScene(Game& game) {
  game.fonts[0](u"CLEAR").drawCenterX(200, kWhite, 1.0);
  game.fonts[2](u"SCORE = " + vxl::Utf8ToString(std::to_string(game.field.score))).drawCenterX(260, kWhite, 1.0);
  // Nothing is written until the player confirms: closing the window here leaves the ranking as it was.
  if (vxl::KeyReturn.clicked()) {
    game.ranking.insert(game.field.score);
    return STATE::Ranking;
  }
  return STATE::Clear;
}

STATE GameOverScene(Game& game) {
  game.fonts[0](u"GAME OVER").drawCenterX(200, kWhite, 1.0);
  game.fonts[2](u"RETRY-[R]").drawCenterX(250, kWhite, 1.0);
  if (vxl::KeyReturn.clicked()) return STATE::Title;
  // A retry rebuilds the lost stage from the cells already read, with the halved score.
  if (vxl::KeyR.clicked()) return STATE::StartStage;
  return STATE::GameOver;
}

}  // namespace game
