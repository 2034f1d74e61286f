// Figures for the sound component, printed by Google Benchmark:
//   Mix/<voices>   CPU time of the whole process while FAudio mixes that many overlapping voices
//                  for 10 s on SDL's disk driver, as a share of one core ("core_share")
//   PlayMulti      one more overlapping copy of a 0.1 s effect, the oldest of 20 cut off
//   LoadOgg3Min    Wave::load of a three-minute 44.1 kHz stereo Ogg Vorbis file (and WAV beside it)
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <thread>

#include "audio/Sound.hpp"

namespace {

double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec + t.tv_nsec * 1e-9;
}

vxl::Wave Tone(double seconds, double hz) {
  return vxl::Wave(seconds, [=](double t) { return 0.04 * std::sin(2 * M_PI * hz * t); }, 44100);
}

void Mix(benchmark::State& state) {
  const int voices = static_cast<int>(state.range(0));
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
  vxl::CSoundFAudio sound;
  if (!sound.init() || std::string(sound.mixer()->name()) != "FAudio") {
    state.SkipWithError("no FAudio on the disk driver");
    return;
  }
  const std::uint32_t id = sound.create(Tone(11.0, 440));
  for (auto _ : state) {
    for (int i = 0; i < voices; ++i) sound.playMulti(id, 1.0, 1.0);
    const double cpu = ProcessCpuSeconds();
    const auto wall = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(10));
    const double wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count();
    state.SetIterationTime(wallSeconds);
    state.counters["core_share"] = (ProcessCpuSeconds() - cpu) / wallSeconds;
    sound.stopMulti(id);
  }
}
BENCHMARK(Mix)->Arg(0)->Arg(20)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

void PlayMulti(benchmark::State& state) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  vxl::CSoundFAudio sound;
  if (!sound.init()) {
    state.SkipWithError("no mixer");
    return;
  }
  const std::uint32_t id = sound.create(Tone(0.1, 1320));
  for (int i = 0; i < 20; ++i) sound.playMulti(id, 1.0, 1.0);  // the steady state: 20 playing
  for (auto _ : state) benchmark::DoNotOptimize(sound.playMulti(id, 1.0, 1.0));
  state.counters["voices"] = static_cast<double>(sound.extraVoiceCount(id));
}
BENCHMARK(PlayMulti)->Unit(benchmark::kMicrosecond);

// A three-minute tune of a few partials, written once per run.
const std::filesystem::path& Song(const char* extension) {
  static const auto folder = std::filesystem::temp_directory_path() / "vxl-audio-bench";
  static const auto ogg = folder / "song.ogg";
  static const auto wav = folder / "song.wav";
  static const bool made = [] {
    std::filesystem::create_directories(folder);
    const vxl::Wave song(180.0, [](double t) {
      return 0.3 * std::sin(2 * M_PI * 220 * t) + 0.2 * std::sin(2 * M_PI * 331 * t * (1 + 0.01 * std::sin(t))) +
             0.1 * std::sin(2 * M_PI * 1760 * t) * std::sin(M_PI * t);
    }, 44100);
    return song.save(vxl::Utf8ToString(ogg.string())) && song.save(vxl::Utf8ToString(wav.string()));
  }();
  (void)made;
  return std::string(extension) == "ogg" ? ogg : wav;
}

void Load(benchmark::State& state, const char* extension) {
  const vxl::String path = vxl::Utf8ToString(Song(extension).string());
  std::size_t frames = 0;
  for (auto _ : state) frames = vxl::Wave::load(path).length();
  state.counters["frames"] = static_cast<double>(frames);
  state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(Song(extension))) / 1e6;
}
BENCHMARK_CAPTURE(Load, Ogg3Min, "ogg")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(Load, Wav3Min, "wav")->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
