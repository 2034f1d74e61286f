// The title menu: START, RANK and EXIT.
#include <algorithm>

#include "game/Scenes.hpp"
#include "vxl/Input.hpp"
#include "vxl/System.hpp"

namespace game {
namespace {

constexpr int kStart = 0, kRank = 1, kExit = 2;

// A new game starts from nothing: no score, and the stage file's sizes and name from their defaults.
void BeginGame(Game& game) {
  game.field.score = 0;
  ResetStage(game.stage);
  game.stageFile.open("data.txt");
}

}  // namespace

STATE TitleScene(Game& game) {
  // The tone plays even when the cursor is already at the end: the key was heard.
  if (vxl::KeyUp.clicked()) {
    game.cursor = std::max(game.cursor - 1, kStart);
    game.menuSound.playMulti(1.0);
  }
  if (vxl::KeyDown.clicked()) {
    game.cursor = std::min(game.cursor + 1, kExit);
    game.menuSound.playMulti(1.0);
  }
  if (vxl::KeyReturn.clicked()) {
    switch (game.cursor) {
      case kStart:
        game.ranking.load();
        BeginGame(game);
        return STATE::LoadStage;
      case kRank:
        game.ranking.load();
        return STATE::Ranking;
      default:
        vxl::System::Exit();  // the title shows once more; the next update ends the run
        break;
    }
  }
  const vxl::Font& big = game.fonts[0];
  big(u"ブロック崩し").drawCenterX(100, kWhite, 1.0);
  big(u"START").drawCenterX(200, kWhite, 1.0);
  big(u"RANK").drawCenterX(300, kWhite, 1.0);
  big(u"EXIT").drawCenterX(400, kWhite, 1.0);
  game.fonts[1](u"◆").draw(200, 200 + 100 * game.cursor, kWhite, 1.0);
  return STATE::Title;
}

}  // namespace game
