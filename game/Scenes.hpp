#pragma once
// The game's scenes and the state they share. One scene runs per frame; what it returns picks
// the scene of the next frame.
#include <array>
#include <cstdint>

#include "game/PlayField.hpp"
#include "game/Ranking.hpp"
#include "game/StageFile.hpp"
#include "vxl/Font.hpp"
#include "vxl/Sound.hpp"

namespace game {

enum class STATE : std::int32_t { Title = 0, Ranking = 1, LoadStage = 2, StartStage = 3, Play = 4, Clear = 5, GameOver = 6 };

inline constexpr vxl::Color kWhite{255, 255, 255, 255};

// Everything the scenes share, alive for the whole run. Fonts: 0 titles (30), 1 menu marker,
// ranking lines and play panel (20), 2 the small print (10).
struct Game {
  std::array<vxl::Font, 3> fonts;
  vxl::Sound menuSound;
  vxl::Sound hitSound;
  int cursor = 0;  // the title menu reopens on the item last chosen
  Stage stage;
  StageFile stageFile;
  Field field;
  Ranking ranking;
};

// The fonts and the sounds, made once the engine runs.
void SetUpGame(Game& game);

STATE TitleScene(Game& game);
STATE RankingScene(Game& game);
STATE LoadStageScene(Game& game);
STATE StartStageScene(Game& game);
STATE PlayScene(Game& game);  // PlayStep with this frame's keys
STATE PlayStep(Game& game, PlayKeys keys);
STATE ClearScene(Game& game);
STATE GameOverScene(Game& game);

}  // namespace game
