/*
 * Reads a raw float capture into left and right sample vectors, finds the bursts where a channel
 * is loud, and measures each burst's peak and upward zero-crossing frequency. Bursts produces the
 * ranges that Peak and Frequency take, and both first trim the range with Middle. WaitFor polls a
 * condition until it holds or time runs out.
 */
#include "Capture.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <thread>

namespace vxl::test {

Capture ReadCapture(const std::filesystem::path& file, std::uint32_t rate, std::uint32_t channels) {
  std::ifstream in(file, std::ios::binary);
  std::vector<float> all;
  float sample;
  while (in.read(reinterpret_cast<char*>(&sample), sizeof sample)) all.push_back(sample);
  Capture capture;
  capture.rate = rate;
  // Frames are interleaved, so the step is `channels` and only the first two channels of each
  // frame are kept; with fewer than two channels both vectors stay empty.
  for (std::size_t i = 0; channels >= 2 && i + 1 < all.size(); i += channels) {
    capture.left.push_back(all[i]);
    capture.right.push_back(all[i + 1]);
  }
  return capture;
}

std::vector<Burst> Bursts(const std::vector<float>& channel, float threshold, std::size_t bridge) {
  std::vector<Burst> bursts;
  for (std::size_t i = 0; i < channel.size(); ++i) {
    if (std::fabs(channel[i]) <= threshold) continue;
    // The gap is measured from the end of the last burst: with end 10 and bridge 5, a loud sample
    // at 15 extends that burst to 16, while one at 16 starts a new burst.
    if (!bursts.empty() && i - bursts.back().end <= bridge)
      bursts.back().end = i + 1;
    else
      bursts.push_back({i, i + 1});
  }
  return bursts;
}

namespace {
Burst Middle(Burst b) {
  // A tenth is cut from each side, so a 100-frame burst [0, 100) becomes [10, 90); bursts shorter
  // than 10 frames are left whole.
  const std::size_t cut = b.length() / 10;
  return {b.begin + cut, b.end - cut};
}
}  // namespace

float Peak(const std::vector<float>& channel, Burst burst) {
  const Burst m = Middle(burst);
  float peak = 0;
  for (std::size_t i = m.begin; i < m.end; ++i) peak = std::max(peak, std::fabs(channel[i]));
  return peak;
}

double Frequency(const std::vector<float>& channel, Burst burst, std::uint32_t rate) {
  const Burst m = Middle(burst);
  int crossings = 0;
  std::size_t first = 0, last = 0;
  for (std::size_t i = m.begin + 1; i < m.end; ++i)
    if (channel[i - 1] < 0 && channel[i] >= 0) {
      if (crossings++ == 0) first = i;
      last = i;
    }
  // The count of periods is the number of upward crossings minus one, taken over the frames
  // between the first and last crossing. For example, 11 crossings spanning 441 frames at 44100 Hz
  // give 10 * 44100 / 441 = 1000 Hz. Fewer than two crossings give 0.
  return crossings < 2 ? 0 : (crossings - 1) * double(rate) / double(last - first);
}

bool WaitFor(const std::function<bool()>& done, double seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    // The deadline is checked only after `done` has returned false, so `done` always runs at least
    // once, even when `seconds` is zero.
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

}  // namespace vxl::test
