#pragma once
// What SDL's disk audio driver wrote: raw 32-bit float frames at the device's rate, read back
// and cut into bursts of sound.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

namespace vxl::test {

struct Capture {
  std::uint32_t rate = 0;
  std::vector<float> left, right;
};

Capture ReadCapture(const std::filesystem::path& file, std::uint32_t rate, std::uint32_t channels);

// [begin, end) frames where the channel is louder than `threshold`; quieter stretches shorter than
// `bridge` frames stay inside a burst.
struct Burst {
  std::size_t begin = 0, end = 0;
  std::size_t length() const { return end - begin; }
};
std::vector<Burst> Bursts(const std::vector<float>& channel, float threshold, std::size_t bridge);

// Over the middle of a burst (a tenth cut from each side, away from the resampler's edges).
float Peak(const std::vector<float>& channel, Burst burst);
double Frequency(const std::vector<float>& channel, Burst burst, std::uint32_t rate);

// Polls `done` every few milliseconds for at most `seconds`.
bool WaitFor(const std::function<bool()>& done, double seconds = 10.0);

}  // namespace vxl::test
