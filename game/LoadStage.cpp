// Reading the next stage of the stage file.
#include "game/Scenes.hpp"
#include "vxl/Window.hpp"

namespace game {

STATE LoadStageScene(Game& game) {
  // Without a stage file there is no game to play (the reason is in the log): back to the menu
  // rather than an empty stage that clears itself forever.
  if (!game.stageFile.isOpen()) return STATE::Title;
  // A stage may not ask for a field larger than the window.
  const StageRead read = game.stageFile.next(game.stage, vxl::Window::Size());
  return read == StageRead::Stage ? STATE::StartStage : STATE::Clear;
}

}  // namespace game
