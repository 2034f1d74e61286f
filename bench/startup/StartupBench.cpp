// startup_bench: the game's start-up as a player sees it. Sets up the game as its Main does,
// presents the first title frame, prints
//   first_frame_ms=<milliseconds from launch to the first title frame presented>
// and exits. run-startup-bench.sh starts it (with VXL_LAUNCH_TIME) side by side with SDL2's
// renderer showing its first frame; run it from the folder that holds "engine" (build/bin).
#include <cstdio>

#include "LaunchClock.hpp"
#include "game/Scenes.hpp"
#include "vxl/System.hpp"
#include "vxl/Window.hpp"

namespace {

void FirstFrame() {
  vxl::Window::SetTitle(u"ブロック崩し");
  game::Game game;
  game::SetUpGame(game);
  vxl::System::Update();  // shows the window; presents nothing
  game::TitleScene(game);
  vxl::System::Update();  // the first title frame
  std::printf("first_frame_ms=%.2f\n", MillisecondsSinceLaunch());
  std::fflush(stdout);
  vxl::System::Exit();
}

}  // namespace

int main() { return vxl::RunEngine(&FirstFrame); }
