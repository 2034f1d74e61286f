// frame_loop_bench [frames]: runs the engine with an empty frame loop and prints
//   - the time from process start (and from main) to the first presented frame,
//   - frames per second over the measured frames, and the CPU time they used.
// Run it from the folder that holds "engine" (build/bin), under Xvfb where there is no display:
//   cd build/bin && LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a ./frame_loop_bench 600
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "core/VoxilEngine.hpp"
#include "graphics/Graphics.hpp"
#include "support/ProcessClock.hpp"
#include "vxl/System.hpp"

namespace {

using namespace vxl::bench;
using Clock = std::chrono::steady_clock;
const Clock::time_point kMainEntered = Clock::now();  // set before main runs
int gFrames = 600;

void Loop() {
  vxl::System::Update();  // shows the window; presents nothing
  vxl::System::Update();  // the first presented frame
  const double fromProcessStart = SecondsSinceProcessStart();
  const double fromMain = std::chrono::duration<double>(Clock::now() - kMainEntered).count();
  for (int i = 0; i < 30; ++i) vxl::System::Update();  // let the pacing settle

  const double cpuBefore = ProcessCpuSeconds();
  const Clock::time_point start = Clock::now();
  for (int i = 0; i < gFrames; ++i) vxl::System::Update();
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  const double cpu = ProcessCpuSeconds() - cpuBefore;

  std::printf("first frame presented: %.1f ms after process start, %.1f ms after main\n",
              fromProcessStart * 1000, fromMain * 1000);
  std::printf("empty frame loop: %d frames in %.3f s = %.2f frames/s\n", gFrames, seconds,
              gFrames / seconds);
  std::printf("CPU time during the loop: %.3f s (%.1f %% of one core)\n", cpu, 100 * cpu / seconds);
  vxl::System::Exit();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) gFrames = std::max(1, std::atoi(argv[1]));
  return vxl::RunEngine(&Loop);
}
