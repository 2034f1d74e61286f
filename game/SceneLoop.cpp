// ブロック崩し: the game's entry and its scene loop.
#include <array>
#include <functional>

#include "game/Scenes.hpp"
#include "vxl/System.hpp"
#include "vxl/Window.hpp"

void Main() {
  using game::STATE;
  vxl::Window::SetTitle(u"ブロック崩し");
  game::Game game;
  game::SetUpGame(game);
  const std::array<std::function<STATE()>, 7> scenes = {
      [&] { return TitleScene(game); },      [&] { return RankingScene(game); },
      [&] { return LoadStageScene(game); },  [&] { return StartStageScene(game); },
      [&] { return PlayScene(game); },       [&] { return ClearScene(game); },
      [&] { return GameOverScene(game); },
  };
  // The first update presents nothing, so the first scene draws the first visible frame.
  STATE current = STATE::Title;
  while (vxl::System::Update()) current = scenes[static_cast<std::size_t>(current)]();
}
