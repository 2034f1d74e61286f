// The play field on screen: blocks, ball, paddle and the side panel.
#include <string>

#include "game/Scenes.hpp"
#include "vxl/Input.hpp"
#include "vxl/Window.hpp"

namespace game {
namespace {

const vxl::Color kBlockEdge{0, 0, 0, 255};
const vxl::Color kPanel{25, 25, 112, 255};

vxl::String Decimal(std::int64_t value) { return vxl::Utf8ToString(std::to_string(value)); }

void DrawField(const Game& game) {
  const Field& f = game.field;
  // One hue per row, from the row's height: the first row is orange-red, lower rows move round the wheel.
  for (const vxl::Rect& block : f.blocks) {
    block.draw(vxl::HSV(block.y - 40, 1, 1).toColor(255));
    block.drawFrame(1, 0, kBlockEdge);
  }
  f.ball.draw(kWhite);
  f.paddle.draw(kWhite);
}

void DrawPanel(const Game& game) {
  const std::int32_t width = vxl::Window::Width();
  const std::int32_t areaWidth = game.stage.area.x;
  // The panel covers whatever lies right of the field.
  vxl::Rect(areaWidth, 0, width, vxl::Window::Height()).draw(kPanel);
  const double x = (std::int64_t{width} + areaWidth) / 2;
  const vxl::Font& font = game.fonts[1];
  font(game.stage.name).drawCenter({x, 30}, kWhite, 1.0);
  font(u"SCORE").drawCenter({x, 80}, kWhite, 1.0);
  font(Decimal(game.field.score)).drawCenter({x, 120}, kWhite, 1.0);
  font(u"残機").drawCenter({x, 400}, kWhite, 1.0);
  font(Decimal(game.field.lives)).drawCenter({x, 440}, kWhite, 1.0);
}

}  // namespace

STATE StartStageScene(Game& game) {
  StartStage(game.field, game.stage);
  return STATE::Play;
}

STATE PlayScene(Game& game) {
  return PlayStep(game, {.launch = vxl::KeyReturn.clicked(), .left = vxl::KeyLeft.pressed(), .right = vxl::KeyRight.pressed()});
}

STATE PlayStep(Game& game, PlayKeys keys) {
  const FrameResult result = PlayFrame(game.field, game.stage.area.x, vxl::Window::Height(), keys);
  if (result.blockHit) game.hitSound.playMulti(1.0);
  if (result.outcome == PlayOutcome::GameOver) return STATE::GameOver;
  if (result.outcome == PlayOutcome::Cleared) return STATE::LoadStage;
  DrawField(game);
  DrawPanel(game);
  return STATE::Play;
}

}  // namespace game
