// font_bench: text through the glyph cache and the 2D renderer, in the running engine.
//   Google Benchmark: recording one cached glyph (a kept text, and one made for the draw), and
//   one bare quad (their floor); a line of 40 cached characters measured and drawn; a cache miss
//   (rasterise and upload) per glyph; filling an atlas with 2,000 kanji.
//   Then a frame benchmark: 2,000 glyphs of mixed Latin and Japanese text per frame against
//   2,000 sprites of the same size, frames presented without pacing.
// Run it from the folder that holds "engine" (build/bin), under Xvfb where there is no display:
//   cd build/bin && LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1280x1024x24" ./font_bench
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

#include "core/VoxilEngine.hpp"
#include "font/Font.hpp"
#include "graphics/Graphics.hpp"
#include "graphics/Sprite.hpp"
#include "vxl/Font.hpp"
#include "vxl/Image.hpp"
#include "vxl/System.hpp"
#include "vxl/Texture.hpp"

namespace {

using namespace vxl;
using Clock = std::chrono::steady_clock;

int gArgc = 0;
char** gArgv = nullptr;

// Distinct ideographs typeface 0 has glyphs for.
String Kanji(int count) {
  auto* fonts = static_cast<CFont*>(VoxilEngine::GetFont());
  const Font probe(30);
  auto face = fonts->get(probe.id());
  String text;
  for (char32_t c = 0x4E00; c < 0x9FA0 && static_cast<int>(text.size()) < count; ++c) {
    platform::GlyphMetrics m;
    if (face->face->glyphMetrics(c, m) && m.blackBoxX > 0) text += static_cast<char16_t>(c);
  }
  return text;
}

// The recording is emptied now and then, off the clock, as a frame's replay would; a frame is
// presented after every 50 replays, or the driver keeps every replay's buffers until one is.
// The recording benchmarks draw outside the window: the same work for the engine, and nothing
// for the rasteriser, which would otherwise blend thousands of glyphs onto one spot.
constexpr double kOutside = -2000;
void ReplayEvery(benchmark::State& state, std::int64_t& count, std::int64_t every) {
  if (++count % every) return;
  state.PauseTiming();
  VoxilEngine::GetSprite()->render(VoxilEngine::GetGraphics()->getRenderTargetSize());
  if (count % (every * 50) == 0) System::Update();
  state.ResumeTiming();
}

// A kept text of one cached character, drawn again as a game draws its labels every frame.
void BM_RecordCachedGlyph(benchmark::State& state) {
  const Font font(20);
  const DrawableText text = font(u"A");
  text.draw(0, 0);
  std::int64_t n = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(text.draw(kOutside, kOutside));
    ReplayEvery(state, n, 1000);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RecordCachedGlyph);

// The same character as a text made for one draw: font(u"A").draw(x, y), laid out every time.
void BM_RecordCachedGlyphAfresh(benchmark::State& state) {
  const Font font(20);
  const String a = u"A";
  font(a).draw(0, 0);
  std::int64_t n = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(font(a).draw(kOutside, kOutside));
    ReplayEvery(state, n, 1000);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RecordCachedGlyphAfresh);

// The floor under any glyph draw: one textured quad written straight into the batch, as the
// text path writes each glyph's, without the font's lookup and layout.
void BM_RecordOneQuad(benchmark::State& state) {
  const Texture texture(Image(16, 16, Color(255, 255, 255)));
  SpriteRecorder* sprite = SpriteRecording();
  const Color white(255, 255, 255);
  const auto at = static_cast<float>(kOutside);
  std::int64_t n = 0;
  for (auto _ : state) {
    SpriteVertex* v = sprite->reserveQuads(1);
    v[0] = {{at, at}, {0, 0}, white};
    v[1] = {{at + 10, at}, {1, 0}, white};
    v[2] = {{at, at + 10}, {0, 1}, white};
    v[3] = {{at + 10, at + 10}, {1, 1}, white};
    sprite->commitQuads(texture, 1);
    ReplayEvery(state, n, 1000);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RecordOneQuad);

void BM_MeasureAndDrawLineOf40(benchmark::State& state) {
  const Font font(20);
  const DrawableText line = font(u"Score 12345 残機 3 ステージ 1 ブロック崩し ABCDEFGH");
  line.drawCenter({kOutside, kOutside});
  std::int64_t n = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(line.drawCenter({kOutside, kOutside}));
    ReplayEvery(state, n, 25);
  }
  state.counters["chars"] = static_cast<double>(line.text.size());
}
BENCHMARK(BM_MeasureAndDrawLineOf40);

// The font's own share of the line: measuring alone, without the renderer.
void BM_MeasureLineOf40(benchmark::State& state) {
  const Font font(20);
  const DrawableText line = font(u"Score 12345 残機 3 ステージ 1 ブロック崩し ABCDEFGH");
  line.draw(0, 0);
  for (auto _ : state) benchmark::DoNotOptimize(line.region());
  state.counters["chars"] = static_cast<double>(line.text.size());
}
BENCHMARK(BM_MeasureLineOf40);

void BM_CacheMissPerGlyph(benchmark::State& state) {
  const String kanji = Kanji(2000);
  auto* fonts = static_cast<CFont*>(VoxilEngine::GetFont());
  auto font = std::make_unique<Font>(static_cast<std::int32_t>(state.range(0)));
  std::size_t next = 0;
  for (auto _ : state) {
    if (next == kanji.size()) {
      state.PauseTiming();
      font = std::make_unique<Font>(static_cast<std::int32_t>(state.range(0)));
      next = 0;
      state.ResumeTiming();
    }
    fonts->cacheGlyphs(*fonts->get(font->id()), std::u16string_view(kanji).substr(next++, 1));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CacheMissPerGlyph)->Arg(20)->Arg(64);

void BM_FillAtlasWith2000Kanji(benchmark::State& state) {
  const String kanji = Kanji(2000);
  auto* fonts = static_cast<CFont*>(VoxilEngine::GetFont());
  for (auto _ : state) {
    const Font font(static_cast<std::int32_t>(state.range(0)));
    auto data = fonts->get(font.id());
    for (std::size_t i = 0; i < kanji.size(); i += 20) fonts->cacheGlyphs(*data, std::u16string_view(kanji).substr(i, 20));
    state.counters["atlas_height"] = data->cache.atlasHeight;
    state.counters["atlases"] = data->cache.generation;
  }
}
BENCHMARK(BM_FillAtlasWith2000Kanji)->Arg(20)->Unit(benchmark::kMillisecond);

// Milliseconds per frame of `draw` over `frames` presented frames.
double FrameMilliseconds(const std::function<void()>& draw, int frames) {
  for (int i = 0; i < 20; ++i) {
    draw();
    System::Update();
  }
  const Clock::time_point start = Clock::now();
  for (int i = 0; i < frames; ++i) {
    draw();
    System::Update();
  }
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count() / frames;
}

void FrameBenchmark() {
  const Font font(10);  // a cell of 20 pixels
  // 40 lines of 50 characters: 2,000 glyphs, Latin and Japanese mixed.
  const String pattern = u"Voxil ブロック崩し Score 漢字かなカナ ABC xyz 0123 ";
  String line;
  while (line.size() < 50) line += pattern;
  line.resize(50);
  std::vector<DrawableText> lines;
  for (int i = 0; i < 40; ++i) lines.push_back(font(line.substr(i % 7) + line.substr(0, i % 7)));
  std::int64_t glyphs = 0;
  for (const DrawableText& t : lines)
    for (char16_t c : t.text) glyphs += c != u' ';
  Image white(10, 20, Color(255, 255, 255, 255));
  const Texture sprite(white);
  const int frames = 300;
  const double text = FrameMilliseconds([&] {
    for (int i = 0; i < 40; ++i) lines[i].draw(10, 10 + 11 * i);
  }, frames);
  const double sprites = FrameMilliseconds([&] {
    IVoxilSprite* s = VoxilEngine::GetSprite();
    for (int i = 0; i < 2000; ++i) {
      const float x = static_cast<float>(10 + (i % 50) * 11), y = static_cast<float>(10 + (i / 50) * 11);
      s->drawTexturedRect(sprite, {x, y, x + 10, y + 20}, {0, 0, 1, 1}, Color(255, 255, 255));
    }
  }, frames);
  std::printf("\nframe benchmark, %d frames each, presented without pacing (%s):\n", frames,
              VoxilEngine::GetGraphics()->deviceDescription().c_str());
  std::printf("  text:    %lld glyphs (2,000 characters) per frame: %.3f ms per frame\n",
              static_cast<long long>(glyphs), text);
  std::printf("  sprites: 2,000 textured 10x20 rectangles per frame: %.3f ms per frame\n", sprites);
  std::printf("  text / sprites = %.3f (target <= 1.1)\n", text / sprites);
}

void BenchMain() {
  VoxilEngine::GetGraphics()->setPresentPacing(false);  // frames as fast as they can go
  System::Update();
  benchmark::Initialize(&gArgc, gArgv);
  benchmark::RunSpecifiedBenchmarks();
  VoxilEngine::GetSprite()->render(VoxilEngine::GetGraphics()->getRenderTargetSize());
  FrameBenchmark();
  System::Exit();
}

}  // namespace

int main(int argc, char** argv) {
  gArgc = argc;
  gArgv = argv;
  return vxl::RunEngine(&BenchMain);
}
