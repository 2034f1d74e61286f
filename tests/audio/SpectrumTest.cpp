// Spectra of waves: the band of a tone's frequency is the loudest, at the tone's amplitude.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "vxl/FFT.hpp"
#include "vxl/Wave.hpp"

namespace vxl {
namespace {

Wave Tone(double seconds, double hz, double amplitude, std::uint32_t rate) {
  return Wave(seconds, [=](double t) { return amplitude * std::sin(2 * M_PI * hz * t); }, rate);
}

double PeakHz(const FFTResult& r) {
  const auto peak = std::max_element(r.buffer.begin(), r.buffer.end());
  return static_cast<double>(peak - r.buffer.begin()) * r.resolution;
}

struct ToneCase {
  std::uint32_t rate;
  double hz;
  double amplitude;
};

class ToneSpectrum : public testing::TestWithParam<ToneCase> {};

TEST_P(ToneSpectrum, PeaksAtTheToneWithItsAmplitude) {
  const ToneCase c = GetParam();
  const FFTResult r = FFT::Analyze(Tone(0.5, c.hz, c.amplitude, c.rate), 1000);
  EXPECT_EQ(r.sampleRate, c.rate);
  EXPECT_DOUBLE_EQ(r.resolution, c.rate / 2048.0);
  ASSERT_EQ(r.buffer.size(), 1024u);
  EXPECT_NEAR(PeakHz(r), c.hz, r.resolution);
  // Between two bands a Hann window loses at most 1.5 dB.
  const float peak = *std::max_element(r.buffer.begin(), r.buffer.end());
  EXPECT_LE(peak, c.amplitude * 1.01);
  EXPECT_GE(peak, c.amplitude * 0.84);
  // Far from the tone nothing is left but the 16-bit rounding.
  const auto far = static_cast<std::size_t>(c.hz / r.resolution) * 2 + 20;
  for (std::size_t k = far; k < r.buffer.size(); ++k) ASSERT_LT(r.buffer[k], 1e-3) << k;
}

INSTANTIATE_TEST_SUITE_P(Tones, ToneSpectrum,
                         testing::Values(ToneCase{44100, 1000, 0.5}, ToneCase{22050, 440, 0.9},
                                         ToneCase{48000, 5000, 0.25}, ToneCase{8000, 1000, 1.0}));

TEST(Spectrum, IsTakenAtThePositionAsked) {
  Wave wave = Tone(1.0, 500, 0.5, 44100);
  const Wave high = Tone(1.0, 2000, 0.5, 44100);
  wave.samples.insert(wave.samples.end(), high.samples.begin(), high.samples.end());
  EXPECT_NEAR(PeakHz(FFT::Analyze(wave, 0)), 500, 22);
  EXPECT_NEAR(PeakHz(FFT::Analyze(wave, 44100)), 2000, 22);
  // Straddling the change, both are there.
  const FFTResult both = FFT::Analyze(wave, 44100 - 1024);
  EXPECT_GT(both.buffer[23], 0.1f);
  EXPECT_GT(both.buffer[93], 0.1f);
}

TEST(Spectrum, NothingToHearIsSilence) {
  const Wave tone = Tone(0.1, 1000, 0.5, 22050);
  for (const FFTResult& r : {FFT::Analyze(Wave(), 0), FFT::Analyze(Wave(5000, 22050), 10),
                             FFT::Analyze(tone, tone.length()), FFT::Analyze(tone, SIZE_MAX)}) {
    ASSERT_EQ(r.buffer.size(), 1024u);
    EXPECT_TRUE(std::all_of(r.buffer.begin(), r.buffer.end(), [](float v) { return v == 0.0f; }));
  }
  // Frames past the end are silence: the last 100 frames still show their tone, weaker.
  const FFTResult tail = FFT::Analyze(tone, tone.length() - 100);
  EXPECT_NEAR(PeakHz(tail), 1000, 22050 / 2048.0 * 2);
}

}  // namespace
}  // namespace vxl
