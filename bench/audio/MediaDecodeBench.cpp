// Decoding a minute of MP3 and of AAC (M4A) into a wave, against the reference decoders on the
// same file in the same run: `mpg123` and `ffmpeg` writing raw 16-bit samples to /dev/null. The
// peers are whole programs, so their figure includes starting a process (a few milliseconds of
// a decode that takes a hundred or more); ratio = engine time / peer time, below 1 is faster.
// The files are made by ffmpeg when the benchmark starts.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "vxl/Wave.hpp"

namespace {

namespace fs = std::filesystem;

const fs::path& Folder() {
  static const fs::path folder = [] {
    const fs::path made = fs::temp_directory_path() / ("voxil-media-bench-" + std::to_string(getpid()));
    fs::create_directories(made);
    std::atexit([] { fs::remove_all(Folder()); });
    return made;
  }();
  return folder;
}

// A minute of two tones drifting apart, so that the encoder has something to work on.
fs::path Song(const std::string& extension, const std::string& codec) {
  const fs::path path = Folder() / ("minute." + extension);
  if (!fs::exists(path)) {
    const std::string command =
        "ffmpeg -nostdin -v error -y -f lavfi -i 'aevalsrc=0.5*sin(2*PI*(440+t)*t)|0.5*sin(2*PI*(660-2*t)*t):s=44100:d=60' "
        "-c:a " + codec + " '" + path.string() + "'";
    if (std::system(command.c_str()) != 0) return {};
  }
  return path;
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Each iteration decodes with the engine, then runs the peer, so that both meet the same load.
void Decode(benchmark::State& state, const std::string& extension, const std::string& codec, const std::string& peer) {
  const fs::path file = Song(extension, codec);
  if (file.empty()) {
    state.SkipWithError("ffmpeg could not make the file");
    return;
  }
  std::string peerCommand = peer + " > /dev/null 2>&1";
  peerCommand.replace(peerCommand.find("FILE"), 4, "'" + file.string() + "'");
  double engine = 0, others = 0;
  std::size_t frames = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const vxl::Wave wave(vxl::Utf8ToString(file.string()));
    const double took = Seconds(start);
    frames = wave.length();
    engine += took;
    state.SetIterationTime(took);
    const auto peerStart = std::chrono::steady_clock::now();
    if (std::system(peerCommand.c_str()) != 0) state.SkipWithError("the peer decoder failed");
    others += Seconds(peerStart);
  }
  if (frames == 0) state.SkipWithError("the engine read nothing");
  const double n = static_cast<double>(state.iterations());
  state.counters["peer_ms"] = others / n * 1e3;
  state.counters["ratio"] = engine / others;
  state.counters["x_realtime"] = static_cast<double>(frames) / 44100.0 / (engine / n);
}

}  // namespace

BENCHMARK_CAPTURE(Decode, Mp3VsMpg123, "mp3", "libmp3lame -b:a 192k", "mpg123 -q -s FILE")
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(Decode, AacVsFfmpeg, "m4a", "aac -b:a 192k", "ffmpeg -nostdin -v quiet -i FILE -f s16le -y /dev/null")
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
