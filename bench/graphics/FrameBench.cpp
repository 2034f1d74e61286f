// The frame benchmark: the engine's real frame loop drawing the two peer workloads through the
// public drawing calls, presentation unpaced. Prints one RESULT line:
//   frame_bench w1|w2 N [--warmup 20] [--frames 200] [--stages 1]
// With --stages 1 it also prints the medians of the frame's stages: the drawing calls (record),
// the clear, the replay (uploads and draw calls), the present (swap and the device's work) and
// the rest of the frame loop.
// W1: N tinted 32 x 32 sprites of one texture (a white disc with a soft edge);
// W2: N untextured 8 x 8 rectangles. Positions and colours come from xorshift32 with the
// peers' seed, so every harness draws the same picture; the clear colour is black.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/VoxilEngine.hpp"
#include "graphics/Graphics.hpp"
#include "graphics/Sprite.hpp"
#include "vxl/Geometry.hpp"
#include "vxl/Image.hpp"
#include "vxl/System.hpp"
#include "vxl/Texture.hpp"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kSprite = 32;
constexpr int kRect = 8;
constexpr std::uint32_t kSeed = 0x2D2D1234u;

struct Item {
  float x, y;
  vxl::Color color;
};

struct Options {
  bool textured = true;
  int n = 1000;
  int warmup = 20;
  int frames = 200;
  bool stages = false;
} gOptions;

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

struct XorShift32 {
  std::uint32_t s;
  std::uint32_t next() {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return s;
  }
};

std::vector<Item> MakeItems(int n, int size) {
  XorShift32 rng{kSeed};
  std::vector<Item> items(static_cast<std::size_t>(n));
  for (Item& it : items) {
    it.x = static_cast<float>(rng.next() % static_cast<std::uint32_t>(kWidth - size));
    it.y = static_cast<float>(rng.next() % static_cast<std::uint32_t>(kHeight - size));
    const auto r = static_cast<std::uint8_t>(64 + rng.next() % 192);
    const auto g = static_cast<std::uint8_t>(64 + rng.next() % 192);
    const auto b = static_cast<std::uint8_t>(64 + rng.next() % 192);
    it.color = vxl::Color(r, g, b, 255);
  }
  return items;
}

// White disc of radius 15.5 with a one-pixel soft edge, transparent outside.
vxl::Image MakeDisc() {
  vxl::Image image(kSprite, kSprite);
  const float c = (kSprite - 1) * 0.5f;
  for (int y = 0; y < kSprite; ++y)
    for (int x = 0; x < kSprite; ++x) {
      const float d = std::sqrt((x - c) * (x - c) + (y - c) * (y - c));
      const float a = std::min(1.0f, std::max(0.0f, 15.5f - d + 0.5f));
      image.at(x, y) = vxl::Color(255, 255, 255, static_cast<std::uint8_t>(a * 255.0f + 0.5f));
    }
  return image;
}

void Run() {
  vxl::IVoxilGraphics* graphics = vxl::VoxilEngine::GetGraphics();
  graphics->setPresentPacing(false);
  graphics->setClearColor("Main", vxl::ColorF(0, 0, 0, 1));
  // The peers sample their sprite texture without filtering.
  vxl::VoxilEngine::GetSprite()->setSamplerState(0, vxl::SamplerState::Of(vxl::Filter::Point, vxl::Address::Clamp));
  const std::vector<Item> items = MakeItems(gOptions.n, gOptions.textured ? kSprite : kRect);
  const vxl::Texture disc(MakeDisc());
  const vxl::TextureRegion region = disc(kSprite, kSprite);
  graphics->setStageTiming(gOptions.stages);
  vxl::System::Update();
  std::vector<double> ms;
  std::vector<double> record, clear, compose, present, rest;
  auto last = std::chrono::steady_clock::now();
  for (int f = 0; f < gOptions.warmup + gOptions.frames; ++f) {
    const auto recordStart = std::chrono::steady_clock::now();
    if (gOptions.textured) {
      for (const Item& it : items) region.draw(it.x, it.y, it.color);
    } else {
      for (const Item& it : items)
        vxl::RectF(it.x, it.y, kRect, kRect).draw(it.color);
    }
    const double recordMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - recordStart).count();
    if (!vxl::System::Update()) break;
    const auto now = std::chrono::steady_clock::now();
    if (f >= gOptions.warmup) {
      const double frameMs = std::chrono::duration<double, std::milli>(now - last).count();
      ms.push_back(frameMs);
      const vxl::FrameStageTimes t = graphics->lastStageTimes();
      record.push_back(recordMs);
      clear.push_back(t.clear * 1000);
      compose.push_back(t.compose * 1000);
      present.push_back(t.present * 1000);
      rest.push_back(frameMs - recordMs - (t.clear + t.compose + t.present) * 1000);
    }
    last = now;
  }
  if (ms.empty()) return;
  const double median = Median(ms);
  if (gOptions.stages)
    std::printf("STAGES variant=%s n=%d record_ms=%.3f clear_ms=%.3f replay_ms=%.3f present_ms=%.3f rest_ms=%.3f\n",
                gOptions.textured ? "w1" : "w2", gOptions.n, Median(record), Median(clear), Median(compose),
                Median(present), Median(rest));
  std::printf("RESULT lib=voxil variant=%s n=%d frames=%zu median_ms=%.3f sprites_per_s=%.0f renderer=\"%s\"\n",
              gOptions.textured ? "w1" : "w2", gOptions.n, ms.size(), median, gOptions.n / (median / 1000.0),
              graphics->deviceDescription().c_str());
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || (std::string(argv[1]) != "w1" && std::string(argv[1]) != "w2")) {
    std::fprintf(stderr, "usage: %s w1|w2 N [--warmup 20] [--frames 200]\n", argv[0]);
    return 2;
  }
  gOptions.textured = std::string(argv[1]) == "w1";
  gOptions.n = std::max(1, std::atoi(argv[2]));
  for (int i = 3; i + 1 < argc; i += 2) {
    const std::string key = argv[i];
    if (key == "--warmup") gOptions.warmup = std::max(0, std::atoi(argv[i + 1]));
    if (key == "--frames") gOptions.frames = std::max(1, std::atoi(argv[i + 1]));
    if (key == "--stages") gOptions.stages = std::atoi(argv[i + 1]) != 0;
  }
  return vxl::RunEngine(&Run);
}
