// game_bench [seconds]: plays the game's play scene on a full stage, steered by an autopilot,
// for `seconds` of real frames (600 by default: ten minutes), and prints
//   - the time from process start to the first presented title frame,
//   - the play scene's main-thread CPU time per frame (rules and drawing queued; presentation,
//     which System::Update() does, excluded): mean, median, 99th percentile and worst,
//   - frames per second, and the whole process's CPU share over the run,
//   - resident memory every minute and at the end.
// Run it from the folder that holds "engine" (build/bin), under Xvfb where there is no display:
//   cd build/bin && LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy xvfb-run -a ./game_bench 600
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "game/Scenes.hpp"
#include "support/ProcessClock.hpp"
#include "vxl/System.hpp"

namespace {

using namespace vxl::bench;
using Clock = std::chrono::steady_clock;
double gSeconds = 600;

double ResidentMiB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1 << 20);
}

// The fullest stage the window takes: 20 x 15 blocks of 24 x 16 (all cells but the last).
void FullStage(game::Stage& stage) {
  stage.area = {480, 240};
  stage.blockSize = {24, 16};
  stage.name = u"bench";
  stage.cells.assign(static_cast<std::size_t>(game::CellCountOf(stage) - 1), true);
}

// Follows the ball with the paddle, aiming a little off its centre so that the ball travels
// across the field; launches a held ball at once.
game::PlayKeys Autopilot(const game::Field& f, long frame) {
  const double aim = f.ball.x + 14.0 * ((frame / 240) % 3 - 1);
  return {.launch = f.ballHeld, .left = f.paddlePos.x > aim + 5, .right = f.paddlePos.x < aim - 5};
}

void Loop() {
  game::Game game;
  game::SetUpGame(game);
  vxl::System::Update();  // shows the window; presents nothing
  game::TitleScene(game);
  vxl::System::Update();  // the first title frame
  const double firstTitle = SecondsSinceProcessStart();

  FullStage(game.stage);
  game::StartStageScene(game);
  std::vector<double> frameCpu;
  frameCpu.reserve(static_cast<std::size_t>(gSeconds * 70));
  long stages = 0, frame = 0;
  const double cpuBefore = ProcessCpuSeconds();
  const Clock::time_point start = Clock::now();
  double nextReport = 60;
  std::printf("resident memory at the start of play: %.1f MiB\n", ResidentMiB());
  for (;; ++frame) {
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    if (elapsed >= gSeconds) break;
    if (elapsed >= nextReport) {
      std::printf("resident memory after %3.0f s of play: %.1f MiB\n", nextReport, ResidentMiB());
      std::fflush(stdout);
      nextReport += 60;
    }
    const double before = ThreadCpuSeconds();
    const game::STATE next = game::PlayStep(game, Autopilot(game.field, frame));
    if (next != game::STATE::Play) {  // cleared or lost: the same full stage again
      game::StartStageScene(game);
      ++stages;
    }
    frameCpu.push_back(ThreadCpuSeconds() - before);
    if (!vxl::System::Update()) break;
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  const double cpu = ProcessCpuSeconds() - cpuBefore;

  std::vector<double> sorted = frameCpu;
  std::sort(sorted.begin(), sorted.end());
  double sum = 0;
  for (const double t : frameCpu) sum += t;
  const auto at = [&](double q) { return sorted.empty() ? 0.0 : sorted[static_cast<std::size_t>(q * (sorted.size() - 1))]; };
  std::printf("first title frame presented: %.1f ms after process start\n", firstTitle * 1000);
  std::printf("play scene, main-thread CPU per frame (presentation excluded), %zu frames on %u blocks:\n",
              frameCpu.size(), game.field.blockCount);
  std::printf("  mean %.3f ms, median %.3f ms, 99th percentile %.3f ms, worst %.3f ms\n",
              sum / std::max<std::size_t>(frameCpu.size(), 1) * 1000, at(0.5) * 1000, at(0.99) * 1000,
              at(1.0) * 1000);
  std::printf("frames per second: %.2f; stages restarted: %ld; final score %u\n", frame / seconds, stages,
              game.field.score);
  std::printf("process CPU share while playing: %.1f %% of one core\n", 100 * cpu / seconds);
  std::printf("resident memory at the end: %.1f MiB\n", ResidentMiB());
  vxl::System::Exit();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) gSeconds = std::max(1.0, std::atof(argv[1]));
  return vxl::RunEngine(&Loop);
}
