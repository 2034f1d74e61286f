/*
 * Benchmarks encoding and decoding PNG and JPEG, resizing and halving, all on one shared 640 x 480
 * picture. Each decode benchmark encodes its file once, before the timed loop, so that only
 * decoding is measured.
 */
#include <benchmark/benchmark.h>

#include <cmath>

#include "vxl/Image.hpp"

namespace {

// A 640 x 480 picture with smooth gradients and fine detail, so that neither codec gets an
// unrealistically easy or hard input.
const vxl::Image& Picture() {
  // The function-local static is built on the first call only, and every benchmark reads the same
  // image through the returned reference.
  static const vxl::Image picture = [] {
    vxl::Image image(640, 480);
    for (std::int32_t y = 0; y < 480; ++y)
      for (std::int32_t x = 0; x < 640; ++x) {
        const double wave = std::sin(x * 0.05) * std::cos(y * 0.07);
        // Red ramps across x (x = 639 gives 639 * 255 / 639 = 255) and green ramps down y. Blue
        // stays between 0.5 and 254.5, so its cast never wraps. Alpha is the low byte of x ^ y,
        // which gives the fine detail.
        image.at(x, y) = vxl::Color(static_cast<std::uint8_t>(x * 255 / 639),
                                    static_cast<std::uint8_t>(y * 255 / 479),
                                    static_cast<std::uint8_t>(127.5 + 127.0 * wave),
                                    static_cast<std::uint8_t>((x ^ y) & 0xFF));
      }
    return image;
  }();
  return picture;
}

void EncodePNG(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(Picture().encodePNG(0xF8));
}
BENCHMARK(EncodePNG)->Unit(benchmark::kMillisecond);

void DecodePNG(benchmark::State& state) {
  const auto file = Picture().encodePNG(0xF8);
  for (auto _ : state) benchmark::DoNotOptimize(vxl::Image::decode(file));
  // Throughput counts the size of the compressed file that is read, not the size of the decoded
  // pixels.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
}
BENCHMARK(DecodePNG)->Unit(benchmark::kMillisecond);

void EncodeJPEG(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(Picture().encodeJPEG(90));
}
BENCHMARK(EncodeJPEG)->Unit(benchmark::kMillisecond);

void DecodeJPEG(benchmark::State& state) {
  const auto file = Picture().encodeJPEG(90);
  for (auto _ : state) benchmark::DoNotOptimize(vxl::Image::decode(file));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
}
BENCHMARK(DecodeJPEG)->Unit(benchmark::kMillisecond);

// Arguments: target width and height, interpolation.
void Resize(benchmark::State& state) {
  // The third argument is cast straight to the interpolation enum, so each Args row below picks
  // the method by its number.
  const auto method = static_cast<vxl::Interpolation>(state.range(2));
  for (auto _ : state)
    benchmark::DoNotOptimize(Picture().resized(static_cast<std::int32_t>(state.range(0)),
                                               static_cast<std::int32_t>(state.range(1)), method));
}
BENCHMARK(Resize)
    ->ArgNames({"w", "h", "method"})
    ->Args({320, 240, 5})   // Auto: Area
    ->Args({1280, 960, 5})  // Auto: Lanczos
    ->Args({1280, 960, 1})  // Linear
    ->Args({64, 48, 3})     // thumbnail, Area
    ->Unit(benchmark::kMillisecond);

void Halve(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(Picture().halved());
}
BENCHMARK(Halve)->Unit(benchmark::kMillisecond);

}  // namespace
