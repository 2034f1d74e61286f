// The microphone on SDL's disk driver, whose capture device reads a raw file: what the file
// holds must come back from the microphone frame for frame.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "Capture.hpp"
#include "support/Files.hpp"
#include "support/RunFolder.hpp"
#include "vxl/Microphone.hpp"

namespace vxl {
namespace {

using test::StderrOf;
using test::WaitFor;

// A second of a rising tone, left and right apart, as the device would give it.
std::vector<std::uint32_t> KnownFrames(std::uint32_t rate) {
  std::vector<std::uint32_t> frames(rate);
  for (std::uint32_t i = 0; i < rate; ++i) {
    const double t = static_cast<double>(i) / rate;
    frames[i] = Wave::Frame(static_cast<std::int16_t>(20000 * std::sin(2 * M_PI * (300 + 400 * t) * t)),
                            static_cast<std::int16_t>(i % 30000 - 15000));
  }
  return frames;
}

class DiskMicrophone : public testing::TestWithParam<std::uint32_t> {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILEIN", (folder.path() / "input.raw").c_str(), 1);
    setenv("SDL_DISKAUDIOFILE", (folder.path() / "output.raw").c_str(), 1);
  }
  test::RunFolder folder{false};
};

TEST_P(DiskMicrophone, RecordsWhatTheDeviceGives) {
  const std::uint32_t rate = GetParam();
  const std::vector<std::uint32_t> known = KnownFrames(rate);
  test::WriteBytes(folder.path() / "input.raw",
                   std::string(reinterpret_cast<const char*>(known.data()), known.size() * 4));
  Microphone mic(rate);
  EXPECT_EQ(mic.sampleRate(), rate);
  EXPECT_FALSE(mic.isRecording());
  ASSERT_TRUE(mic.start());
  EXPECT_TRUE(mic.isRecording());
  // Past the file the driver gives silence: a little more than the file is waited for.
  ASSERT_TRUE(WaitFor([&] { return mic.posSample() >= known.size() + rate / 10; }, 20));
  mic.stop();
  EXPECT_FALSE(mic.isRecording());
  const std::size_t stoppedAt = mic.posSample();
  const Wave wave = mic.getWave();
  EXPECT_EQ(wave.sampleRate(), rate);
  EXPECT_EQ(wave.length(), stoppedAt);
  ASSERT_GE(wave.length(), known.size());
  EXPECT_TRUE(std::equal(known.begin(), known.end(), wave.samples.begin()));
  for (std::size_t i = known.size(); i < wave.length(); ++i) ASSERT_EQ(wave.samples[i], 0u) << i;
  // Stopped means stopped: nothing more arrives.
  EXPECT_EQ(mic.posSample(), stoppedAt);
}

INSTANTIATE_TEST_SUITE_P(Rates, DiskMicrophone, testing::Values(11025u, 22050u, 44100u));

TEST(Microphone, WithoutAnInputItLogsAndStaysEmpty) {
  test::RunFolder folder(false);
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILEIN", (folder.path() / "missing" / "input.raw").c_str(), 1);
  setenv("SDL_DISKAUDIOFILE", (folder.path() / "output.raw").c_str(), 1);
  Microphone mic(22050);
  bool started = true;
  const std::string log = StderrOf([&] { started = mic.start(); });
  EXPECT_FALSE(started);
  EXPECT_NE(log.find("Microphone: 録音デバイスを開けませんでした"), std::string::npos) << log;
  EXPECT_FALSE(mic.isRecording());
  EXPECT_EQ(mic.posSample(), 0u);
  EXPECT_TRUE(mic.getWave().isEmpty());
  EXPECT_EQ(mic.getWave().sampleRate(), 22050u);
}

TEST(Microphone, OtherRatesTakeTheNearestWithALogLine) {
  const struct {
    std::uint32_t asked, taken;
  } cases[] = {{8000, 11025}, {16000, 11025}, {17000, 22050}, {48000, 44100}, {0, 11025}, {1000000, 44100}};
  for (const auto& c : cases) {
    std::uint32_t rate = 0;
    const std::string log = StderrOf([&] { rate = Microphone(c.asked).sampleRate(); });
    EXPECT_EQ(rate, c.taken) << c.asked;
    EXPECT_NE(log.find("Hz で録音します"), std::string::npos) << log;
  }
}

}  // namespace
}  // namespace vxl
