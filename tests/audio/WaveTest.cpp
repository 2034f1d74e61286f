#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <thread>

#include "audio/Wave.hpp"
#include "support/Files.hpp"
#include "vxl/Format.hpp"
#include "vxl/Wave.hpp"

namespace vxl {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The dominant frequency of the left channel, from its upward zero crossings.
double Frequency(const Wave& wave, std::size_t from = 0, std::size_t to = SIZE_MAX) {
  to = std::min(to, wave.length());
  int crossings = 0;
  std::size_t first = 0, last = 0;
  for (std::size_t i = from + 1; i < to; ++i) {
    if (Wave::Left(wave.samples[i - 1]) < 0 && Wave::Left(wave.samples[i]) >= 0) {
      if (crossings++ == 0) first = i;
      last = i;
    }
  }
  if (crossings < 2) return 0;
  return (crossings - 1) * static_cast<double>(wave.sampleRate()) / static_cast<double>(last - first);
}

TEST(Wave, SampleRatesAreClampedWhereverTheyAreSet) {
  EXPECT_EQ(Wave().sampleRate(), 44100u);
  EXPECT_EQ(Wave(10, 1000).sampleRate(), 4000u);
  EXPECT_EQ(Wave(10, 500000).sampleRate(), 192000u);
  EXPECT_EQ(Wave(10, 22050, 440.0).sampleRate(), 22050u);
  EXPECT_EQ(Wave(0.01, [](double) { return 0.0; }, 0).sampleRate(), 4000u);
  Wave wave(3);
  EXPECT_EQ(wave.length(), 3u);
  EXPECT_EQ(wave.samples, std::vector<std::uint32_t>(3, 0));
  wave.setSampleRate(0xFFFFFFFF);
  EXPECT_EQ(wave.sampleRate(), 192000u);
}

TEST(Wave, SineToneQuartersOfAPeriod) {
  const Wave wave(4, 4000, 1000.0);
  ASSERT_EQ(wave.length(), 4u);
  const std::int16_t expected[] = {0, 32767, 0, -32767};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(Wave::Left(wave.samples[i]), expected[i]) << i;
    EXPECT_EQ(Wave::Right(wave.samples[i]), expected[i]) << i;
  }
}

struct AmplitudeCase {
  const char* name;
  double amplitude;
  std::int16_t value;
};

void PrintTo(const AmplitudeCase& c, std::ostream* os) { *os << c.name; }

class WaveAmplitude : public testing::TestWithParam<AmplitudeCase> {};

// A function's amplitude becomes the frame value in both channels: truncated, wrapped in 16 bits
// while the product fits 32 bits, and 0 where no integer can hold it.
TEST_P(WaveAmplitude, BecomesTheFrameValue) {
  const double amplitude = GetParam().amplitude;
  const Wave wave(0.001, [&](double) { return amplitude; }, 44100);
  ASSERT_EQ(wave.length(), 44u);
  for (std::uint32_t frame : wave.samples) {
    ASSERT_EQ(Wave::Left(frame), GetParam().value);
    ASSERT_EQ(Wave::Right(frame), GetParam().value);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WaveAmplitude,
    testing::Values(AmplitudeCase{"Half", 0.5, 16383}, AmplitudeCase{"MinusOne", -1.0, -32767},
                    AmplitudeCase{"OneAndAHalfWraps", 1.5, -16386},
                    AmplitudeCase{"LargeButInTheIntegerRange", 60000.0, 5536},
                    AmplitudeCase{"BeyondTheIntegerRange", 1e6, 0}, AmplitudeCase{"NaN", kNaN, 0},
                    AmplitudeCase{"Infinity", kInf, 0}, AmplitudeCase{"MinusInfinity", -kInf, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Wave, SampledFunctionSeesTheTimesAndCountsOfTheRateAskedFor) {
  std::vector<double> times;
  const Wave wave(0.1, [&](double t) { times.push_back(t); return 0.0; }, 44100);
  EXPECT_EQ(wave.length(), 4410u);
  ASSERT_EQ(times.size(), 4410u);
  EXPECT_DOUBLE_EQ(times[441], 441.0 / 44100);
  // The unclamped rate decides the count and the times; the wave carries the clamped one.
  const Wave slow(1.0, [](double) { return 0.0; }, 2000);
  EXPECT_EQ(slow.length(), 2000u);
  EXPECT_EQ(slow.sampleRate(), 4000u);
}

struct DurationCase {
  const char* name;
  double duration;
};

void PrintTo(const DurationCase& c, std::ostream* os) { *os << c.name; }

class WaveDuration : public testing::TestWithParam<DurationCase> {};

TEST_P(WaveDuration, GivesAnEmptyWave) {
  int calls = 0;
  const Wave wave(GetParam().duration, [&](double) { ++calls; return 0.5; }, 44100);
  EXPECT_TRUE(wave.isEmpty());
  EXPECT_EQ(calls, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, WaveDuration,
                         testing::Values(DurationCase{"Zero", 0.0}, DurationCase{"Negative", -1.0},
                                         DurationCase{"NaN", kNaN}, DurationCase{"Infinite", kInf},
                                         DurationCase{"TooLong", 1e9}, DurationCase{"ShorterThanAFrame", 1e-6}),
                         [](const auto& info) { return std::string(info.param.name); });

class ChangeTempo : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(wave.init()); }
  CWave wave;
  const Wave tone{44100, 44100, 440.0};
};

TEST_F(ChangeTempo, DoubleTempoHalvesTheLengthAndKeepsThePitch) {
  const Wave faster = wave.changeTempo(tone, 0, 2.0, 0.0, false);
  EXPECT_EQ(faster.sampleRate(), 44100u);
  EXPECT_NEAR(static_cast<double>(faster.length()), 22050.0, 22050 * 0.01);
  // The stretcher needs a moment to settle; measure the middle.
  EXPECT_NEAR(Frequency(faster, 2000, faster.length() - 2000), 440.0, 440 * 0.02);
}

TEST_F(ChangeTempo, KeepsTheTailOfTheWave) {
  // A loud last tenth: without flushing the stretcher it would be lost.
  const Wave stepped(1.0, [](double t) { return t < 0.9 ? 0.0 : 0.5 * std::sin(2 * M_PI * 440 * t); }, 44100);
  const Wave slower = wave.changeTempo(stepped, 0, 0.5, 0.0, true);
  ASSERT_NEAR(static_cast<double>(slower.length()), 88200.0, 88200 * 0.01);
  int loud = 0;
  for (std::size_t i = slower.length() - 8820; i < slower.length() - 2000; ++i)
    loud += std::abs(Wave::Left(slower.samples[i])) > 4000;
  EXPECT_GT(loud, 1000);
}

TEST_F(ChangeTempo, RateChangeKeepsThePitchAtTheNewRate) {
  const Wave half = wave.changeTempo(tone, 22050, 1.0, 0.0, false);
  EXPECT_EQ(half.sampleRate(), 22050u);
  EXPECT_NEAR(static_cast<double>(half.length()), 22050.0, 22050 * 0.01);
  EXPECT_NEAR(Frequency(half, 1000, half.length() - 1000), 440.0, 440 * 0.02);
  // Below the lowest rate a wave carries, the result is made for the rate it is labelled with.
  const Wave low = wave.changeTempo(tone, 2000, 1.0, 0.0, false);
  EXPECT_EQ(low.sampleRate(), 4000u);
  EXPECT_NEAR(static_cast<double>(low.length()), 4000.0, 4000 * 0.02);
  EXPECT_NEAR(Frequency(low, 200, low.length() - 200), 440.0, 440 * 0.03);
}

TEST_F(ChangeTempo, PitchUpAnOctaveDoublesTheFrequencyAndKeepsTheLength) {
  const Wave higher = wave.changeTempo(tone, 0, 1.0, 12.0, false);
  EXPECT_NEAR(static_cast<double>(higher.length()), 44100.0, 44100 * 0.01);
  EXPECT_NEAR(Frequency(higher, 4000, higher.length() - 4000), 880.0, 880 * 0.02);
}

TEST_F(ChangeTempo, RefusesPitchesAndStretchesBeyondWhatTheStretcherHandles) {
  const Wave shortTone(4410, 44100, 440.0);
  const struct {
    double tempo, pitch;
  } refused[] = {
      {1, 61},    {1, -61},   {1, 120}, {1, 1000}, {1, -400}, {1, -1000},  // minutes of work, or a crash
      {1, kNaN},  {2, kInf},  {1, -kInf},
      {0.1, 24},  // stretched 40-fold before resampling
      {3.2, -60}, {100, -12},  // compressed more than 100-fold
  };
  for (const auto& c : refused) {
    const std::string log = test::StderrOf([&] {
      EXPECT_TRUE(wave.changeTempo(shortTone, 0, c.tempo, c.pitch, false).isEmpty()) << c.tempo << " " << c.pitch;
    });
    EXPECT_NE(log.find("半音の変更は扱える範囲を超えています。"), std::string::npos) << c.tempo << " " << c.pitch;
  }
  EXPECT_EQ(test::StderrOf([&] { wave.changeTempo(shortTone, 0, 1.0, 120.0, false); }),
            "[1] Wave: テンポ 1、ピッチ 120 半音の変更は扱える範囲を超えています。\n");

  // The edges of the ranges still change the wave, each to the length its tempo gives.
  const struct {
    double tempo, pitch;
    double length;
  } accepted[] = {
      {1, 60, 4410},      {1, -60, 4410},     {0.1, 20, 44100}, {3.125, -60, 1411.2},
      {1000, 12, 4410},  // a tempo outside 0.1 ... 100 is left alone, the pitch still moves
  };
  for (const auto& c : accepted) {
    const std::string log = test::StderrOf([&] {
      const Wave changed = wave.changeTempo(shortTone, 0, c.tempo, c.pitch, false);
      EXPECT_NEAR(static_cast<double>(changed.length()), c.length, c.length * 0.02) << c.tempo << " " << c.pitch;
    });
    EXPECT_EQ(log, "") << c.tempo << " " << c.pitch;
  }
}

// Whether a subnormal double survives arithmetic on the calling thread: with the FTZ and DAZ
// bits of x86's MXCSR set it reads and comes out as 0 (and compares equal to 0, so the sum is
// checked by its bits).
bool SubnormalsSurvive() {
  volatile double tiny = std::numeric_limits<double>::denorm_min();
  return std::bit_cast<std::uint64_t>(tiny + tiny) == 2 && Format(tiny) == u"5e-324";
}

TEST(CWave, LoadingAndUsingTheStretcherLeavesSubnormalsAlone) {
  ASSERT_TRUE(SubnormalsSurvive());
  CWave wave;
  ASSERT_TRUE(wave.init());
  EXPECT_TRUE(SubnormalsSurvive());
  // A thread started after the load, as the game's thread is, inherits the loader's mode.
  bool onNewThread = false;
  std::thread([&] { onNewThread = SubnormalsSurvive(); }).join();
  EXPECT_TRUE(onNewThread);
  EXPECT_FALSE(wave.changeTempo(Wave(4410, 44100, 440.0), 0, 1.0, 12.0, false).isEmpty());
  EXPECT_TRUE(SubnormalsSurvive());
}

TEST(CWave, AMissingLibraryFailsStartUpNamingIt) {
  CWave wave;
  const std::string log = test::StderrOf([&] { EXPECT_FALSE(wave.initFrom("libSoundTouchDll.so.404")); });
  EXPECT_EQ(log, "[0] libSoundTouchDll.so.404 のロードに失敗しました。\n");
  EXPECT_TRUE(wave.changeTempo(Wave(100, 44100, 440.0), 0, 2.0, 0.0, false).isEmpty());
}

}  // namespace
}  // namespace vxl
