// The CPU side of the 2D renderer: recording a rectangle, a textured sprite, and the replay's
// cost per batch (into the window-less device's memory, so only the renderer's own work counts).
#include <benchmark/benchmark.h>

#include "graphics/Sprite.hpp"
#include "platform/Gpu.hpp"

namespace {

using vxl::CGLSprite;

void BM_RecordRect(benchmark::State& state) {
  auto gpu = vxl::platform::CreateNullGpu();
  CGLSprite sprite;
  sprite.createBuffers(*gpu);
  const vxl::Color color(200, 100, 50);
  int count = 0;
  for (auto _ : state) {
    sprite.drawRect({10.0f, 20.0f, 18.0f, 28.0f}, color);
    if (++count == 4096) {  // one full batch, then start over as a frame would
      state.PauseTiming();
      sprite.render({800, 600});
      count = 0;
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_RecordRect);

void BM_RecordTexturedSprite(benchmark::State& state) {
  auto gpu = vxl::platform::CreateNullGpu();
  CGLSprite sprite;
  sprite.createBuffers(*gpu);
  const vxl::Texture texture;
  const vxl::Color color(200, 100, 50);
  int count = 0;
  for (auto _ : state) {
    sprite.drawTexturedRect(texture, {10.0f, 20.0f, 42.0f, 52.0f}, {0, 0, 1, 1}, color);
    if (++count == 4096) {
      state.PauseTiming();
      sprite.render({800, 600});
      count = 0;
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_RecordTexturedSprite);

// One full batch (4,096 rectangles) replayed: uploads into the rings and one draw.
void BM_ReplayPerBatch(benchmark::State& state) {
  auto gpu = vxl::platform::CreateNullGpu();
  CGLSprite sprite;
  sprite.createBuffers(*gpu);
  const vxl::Color color(200, 100, 50);
  for (auto _ : state) {
    state.PauseTiming();
    for (int i = 0; i < 4096; ++i) sprite.drawRect({10.0f, 20.0f, 18.0f, 28.0f}, color);
    state.ResumeTiming();
    sprite.render({800, 600});
  }
}
BENCHMARK(BM_ReplayPerBatch);

}  // namespace

BENCHMARK_MAIN();
