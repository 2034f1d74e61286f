// Sounds played through FAudio on SDL's disk driver: what the device was given is read back
// from the driver's output file and compared with what was asked, within the tolerances of the
// device's resampling.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "Capture.hpp"
#include "audio/Sound.hpp"
#include "support/Files.hpp"
#include "support/RunFolder.hpp"

namespace vxl {
namespace {

namespace fs = std::filesystem;
using test::Burst;
using test::Bursts;
using test::Capture;
using test::Frequency;
using test::Peak;
using test::StderrOf;
using test::WaitFor;

// Fixed at 44100 Hz, the rate the tests use to turn seconds into posSample values, so 0.4 s is
// frame 17640.
Wave Tone(double seconds, double hz, double amplitude) {
  return Wave(seconds, [=](double t) { return amplitude * std::sin(2 * M_PI * hz * t); }, 44100);
}
// A flat level shows the gain applied in the capture: one copy at 0.25 peaks at 0.25, and two
// overlapping copies peak at 0.5.
Wave Constant(double seconds, double level) {
  return Wave(seconds, [=](double) { return level; }, 44100);
}
// Its level tells where in the wave the device was: `t` seconds in plays at level t.
Wave Ramp(double seconds) {
  // At 44100 Hz frame n holds level n/44100, so a level read back names a frame: 0.2 is frame 8820
  // and 0.3 is frame 13230.
  return Wave(seconds, [](double t) { return t; }, 44100);
}

// The level just inside a burst's start or end, away from the resampler's first and last frames.
float LevelAfterStart(const std::vector<float>& channel, Burst b) { return channel[b.begin + 20]; }
// Twenty frames short of the burst's last frame.
float LevelBeforeEnd(const std::vector<float>& channel, Burst b) { return channel[b.end - 20]; }

// Each test opens its own FAudio device on SDL's disk driver, which writes every mixed float frame
// into a file in the test's folder. Tests play sounds, wait until enough of the mix has reached
// that file, then close the device and find the played sounds as bursts of non-silence in the
// capture.
class DiskSound : public testing::Test {
 protected:
  // The SDL variables are set before init() opens the device. Rate and channel count come from the
  // device, not from the waves, so captures are measured at the device's own rate; at least two
  // channels are needed because tests read both left and right.
  void SetUp() override {
    capturePath = folder.path() / "device.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", capturePath.c_str(), 1);
    sound = std::make_unique<CSoundFAudio>();
    ASSERT_TRUE(sound->init());
    ASSERT_STREQ(sound->mixer()->name(), "FAudio");
    rate = sound->mixer()->deviceSampleRate();
    channels = sound->mixer()->deviceChannels();
    ASSERT_GT(rate, 0u);
    ASSERT_GE(channels, 2u);
  }

  // Waits until the device has taken `seconds` more of the mix.
  void waitForOutput(double seconds) {
    // Each second of output adds rate × channels × 4 bytes of floats, so 0.05 s at 48000 Hz stereo
    // is 19200 bytes past the size at the call; the wait allows five seconds beyond the audio's
    // own length.
    const auto start = fs::file_size(capturePath);
    const auto bytes = static_cast<std::uintmax_t>(seconds * rate * channels * sizeof(float));
    ASSERT_TRUE(WaitFor([&] { return fs::file_size(capturePath) >= start + bytes; }, seconds + 5));
  }

  // isPlaying turning false only means the mixer is done; the extra 0.05 s lets the last mixed
  // frames and some silence after them reach the file, so consecutive plays come out as separate
  // bursts.
  void playToEnd(std::uint32_t id) {
    ASSERT_TRUE(sound->play(id));
    ASSERT_TRUE(WaitFor([&] { return !sound->isPlaying(id); }));
    waitForOutput(0.05);
  }

  // Leaves `sound` null, so it has to be the last use of the mixer in a test.
  Capture finish() {
    sound.reset();  // closes the device, which completes its file
    return test::ReadCapture(capturePath, rate, channels);
  }

  // Lengths are in device frames, so they are divided by the device rate and not by the waves'
  // 44100.
  double seconds(Burst b) const { return static_cast<double>(b.length()) / rate; }

  test::RunFolder folder{false};
  fs::path capturePath;
  std::unique_ptr<CSoundFAudio> sound;
  std::uint32_t rate = 0, channels = 0;
};

// An empty Wave cannot become a sound: create() logs one line and gives id 0, and playing id 0
// gives one second of 440 Hz at full level on both channels.
TEST_F(DiskSound, AFailedCreationPlaysTheNullSoundOneSecondOf440Hz) {
  // Starts at 99 so the check proves create() wrote 0.
  std::uint32_t id = 99;
  const std::string log = StderrOf([&] { id = sound->create(Wave()); });
  EXPECT_EQ(id, 0u);
  EXPECT_EQ(log, "[1] FAudio: 空の Wave から Sound を作成することはできません。\n");
  playToEnd(id);
  const Capture c = finish();
  const auto bursts = Bursts(c.left, 0.05f, c.rate / 100);
  ASSERT_EQ(bursts.size(), 1u);
  EXPECT_NEAR(seconds(bursts[0]), 1.0, 0.01);
  EXPECT_NEAR(Frequency(c.left, bursts[0], c.rate), 440.0, 2.0);
  EXPECT_NEAR(Frequency(c.right, bursts[0], c.rate), 440.0, 2.0);
  EXPECT_NEAR(Peak(c.left, bursts[0]), 1.0, 0.03);
}

// Each copy is waited out before the next starts, so the three copies give three separate bursts
// of 0.1 s at the tone's 0.8 level on both channels.
TEST_F(DiskSound, PlayMultiPlaysOneCopyPerCallAndLeavesTheMainVoiceAlone) {
  // The game's sound effect: a tenth of a second at 1,320 Hz.
  const std::uint32_t id = sound->create(Tone(0.1, 1320, 0.8));
  ASSERT_NE(id, 0u);
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(sound->playMulti(id, 1.0, 1.0));
    // Straight after the call the count is 1: one extra voice for one call.
    EXPECT_EQ(sound->extraVoiceCount(id), 1u);
    ASSERT_TRUE(WaitFor([&] { return sound->extraVoiceCount(id) == 0; }));
    waitForOutput(0.05);
  }
  // The copies never started the main voice, so it is still stopped at frame 0.
  EXPECT_FALSE(sound->isPlaying(id));
  EXPECT_EQ(sound->posSample(id), 0u);
  const Capture c = finish();
  const auto bursts = Bursts(c.left, 0.05f, c.rate / 200);
  ASSERT_EQ(bursts.size(), 3u);
  for (const Burst& b : bursts) {
    EXPECT_NEAR(seconds(b), 0.1, 0.004);
    EXPECT_NEAR(Frequency(c.left, b, c.rate), 1320.0, 10.0);
    EXPECT_NEAR(Peak(c.left, b), 0.8, 0.03);
    EXPECT_NEAR(Peak(c.right, b), 0.8, 0.03);
  }
}

// The first copy plays alone; the next two are started back to back and overlap almost fully, so
// their levels add to 0.5.
TEST_F(DiskSound, OverlappingCopiesAddUp) {
  const std::uint32_t id = sound->create(Constant(0.3, 0.25));
  ASSERT_TRUE(sound->playMulti(id, 1.0, 1.0));
  ASSERT_TRUE(WaitFor([&] { return sound->extraVoiceCount(id) == 0; }));
  waitForOutput(0.05);
  ASSERT_TRUE(sound->playMulti(id, 1.0, 1.0));
  ASSERT_TRUE(sound->playMulti(id, 1.0, 1.0));
  ASSERT_TRUE(WaitFor([&] { return sound->extraVoiceCount(id) == 0; }));
  const Capture c = finish();
  const auto bursts = Bursts(c.left, 0.05f, c.rate / 200);
  ASSERT_EQ(bursts.size(), 2u);
  EXPECT_NEAR(Peak(c.left, bursts[0]), 0.25, 0.01);
  EXPECT_NEAR(Peak(c.left, bursts[1]), 0.5, 0.01);
}

// Extra voices are capped at 20: one audible copy plus 19 silent ones fill the cap, and five more
// keep it at 20 by dropping the oldest, the audible one.
TEST_F(DiskSound, TheTwentyFirstCopyCutsOffTheOldest) {
  const std::uint32_t id = sound->create(Constant(1.0, 0.5));
  // The oldest copy is the only audible one; the later ones play at volume 0.
  ASSERT_TRUE(sound->playMulti(id, 1.0, 1.0));
  // The audible copy has played about 0.2 s before the silent copies start.
  waitForOutput(0.2);
  for (int i = 0; i < 19; ++i) ASSERT_TRUE(sound->playMulti(id, 0.0, 0.0));
  EXPECT_EQ(sound->extraVoiceCount(id), 20u);
  waitForOutput(0.2);
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(sound->playMulti(id, 0.0, 0.0));
  EXPECT_EQ(sound->extraVoiceCount(id), 20u);
  // Another 0.1 s of output after the five extra copies.
  waitForOutput(0.1);
  // Stops every extra voice at once, leaving a count of 0.
  sound->stopMulti(id);
  EXPECT_EQ(sound->extraVoiceCount(id), 0u);
  const Capture c = finish();
  // Only the audible copy crosses the 0.1 threshold; the silent copies leave nothing in the
  // capture.
  const auto bursts = Bursts(c.left, 0.1f, c.rate / 200);
  ASSERT_EQ(bursts.size(), 1u);
  EXPECT_NEAR(Peak(c.left, bursts[0]), 0.5, 0.01);
  // Cut when the 21st copy came, well before its own end at 1 s.
  EXPECT_GT(seconds(bursts[0]), 0.35);
  EXPECT_LT(seconds(bursts[0]), 0.75);
}

// Each play is heard at 0.8 times its channel's volume, so 0.5 gives 0.4 and 0.0 gives silence;
// the third step shows that equal volumes set after a one-sided pair reach both channels again.
TEST_F(DiskSound, VolumeScalesEachChannelAndEqualVolumesSetBothAgain) {
  const std::uint32_t id = sound->create(Tone(0.2, 1320, 0.8));
  struct Step {
    double left, right;
  };
  const Step steps[] = {{0.5, 0.5}, {1.0, 0.0}, {0.5, 0.5}};
  for (const Step& s : steps) {
    sound->setVolume(id, s.left, s.right);
    EXPECT_EQ(sound->volume(id), std::make_pair(s.left, s.right));
    playToEnd(id);
  }
  const Capture c = finish();
  const auto bursts = Bursts(c.left, 0.05f, c.rate / 200);
  ASSERT_EQ(bursts.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(Peak(c.left, bursts[i]), 0.8 * steps[i].left, 0.03) << "play " << i;
    EXPECT_NEAR(Peak(c.right, bursts[i]), 0.8 * steps[i].right, 0.03) << "play " << i;
  }
}

// At speed 2 the 0.4 s wave lasts 0.2 s and 440 Hz is heard as 880 Hz.
TEST_F(DiskSound, SpeedTwoDoublesTheFrequencyAndHalvesTheTime) {
  const std::uint32_t id = sound->create(Tone(0.4, 440, 0.8));
  sound->setSpeed(id, 2.0);
  EXPECT_EQ(sound->speed(id), 2.0);
  playToEnd(id);
  const Capture c = finish();
  const auto bursts = Bursts(c.left, 0.05f, c.rate / 200);
  ASSERT_EQ(bursts.size(), 1u);
  EXPECT_NEAR(seconds(bursts[0]), 0.2, 0.004);
  EXPECT_NEAR(Frequency(c.left, bursts[0], c.rate), 880.0, 5.0);
}

// Pausing near 0.4 s must keep posSample still through 0.1 s of output. The pause splits the
// capture into two bursts: the first ends at the paused level and the second starts there and runs
// up to 1.0.
TEST_F(DiskSound, PlayAfterPauseContinuesWhereItStopped) {
  const std::uint32_t id = sound->create(Ramp(1.0));
  ASSERT_TRUE(sound->play(id));
  ASSERT_TRUE(WaitFor([&] { return sound->posSample(id) >= 17640; }));  // 0.4 s
  sound->pause(id);
  EXPECT_FALSE(sound->isPlaying(id));
  const std::uint64_t stoppedAt = sound->posSample(id);
  waitForOutput(0.1);
  EXPECT_EQ(sound->posSample(id), stoppedAt);
  playToEnd(id);
  const Capture c = finish();
  const auto bursts = Bursts(c.left, 0.01f, c.rate / 200);
  ASSERT_EQ(bursts.size(), 2u);
  // The ramp's level at the paused frame, e.g. 17700 frames gives about 0.401.
  const float pausedLevel = static_cast<float>(stoppedAt) / 44100;
  EXPECT_NEAR(LevelBeforeEnd(c.left, bursts[0]), pausedLevel, 0.01);
  EXPECT_NEAR(LevelAfterStart(c.left, bursts[1]), pausedLevel, 0.01);
  EXPECT_NEAR(LevelBeforeEnd(c.left, bursts[1]), 1.0, 0.01);
}

// posSample is read over and over while the sound loops: every drop from one reading to the next
// counts as a wrap, and no reading may reach the loop's end frame.
TEST_F(DiskSound, ALoopRangeRepeatsAndASeekAfterAWrapLandsWhereAsked) {
  const std::uint32_t id = sound->create(Ramp(0.5));  // 22050 frames, level = seconds into it
  sound->setLoop(id, true, 8820, 13230);                // 0.2 s ... 0.3 s
  EXPECT_TRUE(sound->isLoop(id));
  EXPECT_EQ(sound->loopRange(id), std::make_pair(8820u, 13230u));
  ASSERT_TRUE(sound->play(id));
  int wraps = 0;
  std::uint64_t last = 0;
  ASSERT_TRUE(WaitFor([&] {
    const std::uint64_t now = sound->posSample(id);
    EXPECT_LT(now, 13230u);
    wraps += now < last;
    last = now;
    return wraps >= 4;
  }));
  // The mixer runs ahead of the device: let the last wrap reach it.
  waitForOutput(0.1);
  sound->pause(id);
  // Before the loop: the position and then the sound go back there, though the voice has
  // played far more frames than that by now.
  sound->setPosSample(id, 4410);
  EXPECT_EQ(sound->posSample(id), 4410u);
  waitForOutput(0.05);
  ASSERT_TRUE(sound->play(id));
  // Passing 9000 means playback has gone from the seek point into the loop, so the pause must find
  // the position inside 8820 … 13230.
  ASSERT_TRUE(WaitFor([&] { return sound->posSample(id) > 9000; }));
  sound->pause(id);
  EXPECT_GE(sound->posSample(id), 8820u);
  EXPECT_LT(sound->posSample(id), 13230u);
  waitForOutput(0.05);

  const Capture c = finish();
  // The first burst is the looping before the seek; the second starts at the seek point.
  const auto bursts = Bursts(c.left, 0.01f, c.rate / 200);
  ASSERT_EQ(bursts.size(), 2u);
  int landings = 0;
  float highest = 0;
  // A landing is a drop of more than 0.03 followed five frames on by a level within 0.01 of 0.2,
  // the loop's start; the highest level staying under 0.305 shows nothing past the loop's end at
  // 0.3 was played.
  for (std::size_t i = bursts[0].begin + 1; i < bursts[0].end; ++i) {
    // The resampler may put one frame between the loop's end and its start.
    landings += c.left[i - 1] - c.left[i] > 0.03f && i + 5 < bursts[0].end && std::fabs(c.left[i + 5] - 0.2f) < 0.01f;
    highest = std::max(highest, c.left[i]);
  }
  EXPECT_GE(landings, 4);
  EXPECT_LT(highest, 0.305f);
  // Level 0.1 is frame 4410, where the seek put the sound.
  EXPECT_NEAR(LevelAfterStart(c.left, bursts[1]), 0.1, 0.01);
}

// Settings that need no listening: a silent device is enough.
class SilentSound : public testing::Test {
 protected:
  void SetUp() override {
    // The dummy driver mixes but keeps nothing to read back.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_TRUE(sound.init());
  }
  CSoundFAudio sound;
};

// Volumes are held to 0 … 1, speed to 1/1024 … 2 and master volume to at most 1; a loop end below
// its begin is raised to the begin, and an end past the 1000-frame wave is cut to 1000.
TEST_F(SilentSound, SettingsAreClampedToTheirRanges) {
  const std::uint32_t id = sound.create(Wave(1000, 44100, 440.0));
  sound.setVolume(id, 1.5, -1.0);
  EXPECT_EQ(sound.volume(id), std::make_pair(1.0, 0.0));
  sound.setSpeed(id, 3.0);
  EXPECT_EQ(sound.speed(id), 2.0);
  sound.setSpeed(id, 0.0);
  EXPECT_EQ(sound.speed(id), 1.0 / 1024);
  EXPECT_EQ(sound.speedRange(id), std::make_pair(1.0 / 1024, 2.0));
  sound.setLoop(id, true, 100, 50);
  EXPECT_EQ(sound.loopRange(id), std::make_pair(100u, 100u));
  sound.setLoop(id, true, 100, 5000);
  EXPECT_EQ(sound.loopRange(id), std::make_pair(100u, 1000u));
  sound.setMasterVolume(2.0);
  EXPECT_EQ(sound.masterVolume(), 1.0);
  sound.setMasterVolume(0.25);
  EXPECT_EQ(sound.masterVolume(), 0.25);
}

// Every failed sound is the null sound; one of them must not retune the others.
TEST_F(SilentSound, SettingsMadeOnTheNullSoundAreIgnored) {
  // None of these settings on id 0 stay: it keeps unit volume and speed, no loop, frame 0 and its
  // one-second wave of 44100 frames.
  sound.setVolume(0, 0.2, 0.3);
  sound.setSpeed(0, 0.5);
  sound.setLoop(0, true, 0, 44100);
  sound.setPosSample(0, 22050);
  EXPECT_EQ(sound.volume(0), std::make_pair(1.0, 1.0));
  EXPECT_EQ(sound.speed(0), 1.0);
  EXPECT_EQ(sound.speedRange(0), std::make_pair(1.0 / 1024, 1.0));
  EXPECT_FALSE(sound.isLoop(0));
  EXPECT_EQ(sound.posSample(0), 0u);
  EXPECT_EQ(sound.wave(0).length(), 44100u);
  EXPECT_TRUE(sound.playMulti(0, 0.5, 0.5));  // still plays
}

// 2205 frames is 50 ms. A loop whose begin equals its end does not repeat, so the sound stops, and
// a play after the end restarts near frame 0 instead of staying at the end.
TEST_F(SilentSound, ALoopWithBeginEqualToEndPlaysOnceAndPlayRestartsAfterTheEnd) {
  const std::uint32_t id = sound.create(Wave(2205, 44100, 440.0));  // 50 ms
  sound.setLoop(id, true, 100, 100);
  EXPECT_EQ(sound.posSample(id), 0u);
  ASSERT_TRUE(sound.play(id));
  EXPECT_TRUE(sound.isPlaying(id));
  ASSERT_TRUE(WaitFor([&] { return !sound.isPlaying(id); }, 5));
  // At the end: a new play starts from the beginning.
  ASSERT_TRUE(sound.play(id));
  sound.pause(id);
  EXPECT_LT(sound.posSample(id), 1500u);
}

TEST_F(SilentSound, SeekingToTheEndLeavesNothingToPlay) {
  const std::uint32_t id = sound.create(Wave(2205, 44100, 440.0));
  // 2^30 frames is far past the wave's 2205; the seek leaves nothing to play, and the next play
  // starts from the beginning.
  sound.setPosSample(id, 1u << 30);
  EXPECT_FALSE(sound.isPlaying(id));
  ASSERT_TRUE(sound.play(id));
  sound.pause(id);
  EXPECT_LT(sound.posSample(id), 1500u);
}

TEST_F(SilentSound, ReleasedSoundsAreGoneAndIdZeroStays) {
  const std::uint32_t id = sound.create(Wave(100));
  ASSERT_NE(id, 0u);
  EXPECT_EQ(sound.wave(id).length(), 100u);
  sound.release(id);
  // Also true of any id never created.
  EXPECT_EQ(sound.wave(id).length(), 44100u);  // the null sound answers for unknown ids
  // Releasing id 0 leaves the null sound in place.
  sound.release(0);
  EXPECT_EQ(sound.wave(0).length(), 44100u);
}

// Frames played so far, the loop setting and range, and the place in the wave that results, for a
// wave of 1000 frames.
struct FoldCase {
  const char* name;
  std::uint64_t played;
  bool loop;
  std::uint32_t begin, end;
  std::uint64_t position;
};

// Gives gtest the case's name for failure messages instead of a byte dump.
void PrintTo(const FoldCase& c, std::ostream* os) { *os << c.name; }

class FoldPositionCases : public testing::TestWithParam<FoldCase> {};

TEST_P(FoldPositionCases, GiveThePlaceInTheWave) {
  const FoldCase& c = GetParam();
  EXPECT_EQ(FoldPosition(c.played, c.loop, c.begin, c.end, 1000), c.position);
}

// With a loop of 100 … 200, 100 frames reach the start and the rest go round its 100 frames: 250
// played is 150 and 100 + 700 + 42 is 142. An empty loop acts as none, and without a loop 1250
// frames past the 1000-frame wave give 250.
INSTANTIATE_TEST_SUITE_P(Cases, FoldPositionCases,
                         testing::Values(FoldCase{"LoopOnceWrapped", 250, true, 100, 200, 150},
                                         FoldCase{"LoopNotYetReached", 150, true, 100, 200, 150},
                                         FoldCase{"LoopManyTimes", 100 + 100 * 7 + 42, true, 100, 200, 142},
                                         FoldCase{"EmptyLoopIsNoLoop", 1250, true, 100, 100, 250},
                                         FoldCase{"NoLoop", 1250, false, 100, 200, 250}),
                         [](const auto& info) { return std::string(info.param.name); });

// A begin past the wave drops to its last frame, 999, and the end becomes the wave's 1000; 0 … 0
// stays as it is.
TEST(ClampLoopRange, KeepsTheRangeInsideTheWave) {
  EXPECT_EQ(ClampLoopRange(100, 50, 1000), std::make_pair(100u, 100u));
  EXPECT_EQ(ClampLoopRange(100, 5000, 1000), std::make_pair(100u, 1000u));
  EXPECT_EQ(ClampLoopRange(2000, 1000, 1000), std::make_pair(999u, 1000u));
  EXPECT_EQ(ClampLoopRange(0, 0, 1000), std::make_pair(0u, 0u));
}

// An unknown driver fails to open; init() still succeeds, logs a warning and names SDL's dummy
// device.
TEST(SoundStartUp, ADriverThatCannotOpenFallsBackToTheSilentOneWithAWarning) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  CSoundFAudio sound;
  bool ok = false;
  const std::string log = StderrOf([&] { ok = sound.init(); });
  ASSERT_TRUE(ok);
  EXPECT_NE(log.find("[2] サウンドデバイスを開けないため、音を出さずに続けます。\n"), std::string::npos) << log;
  EXPECT_NE(log.find("サウンドデバイス: Default Device (dummy)\n"), std::string::npos) << log;
  EXPECT_STREQ(sound.mixer()->name(), "FAudio");
  // The silent device really mixes: the null sound starts and comes to its end.
  ASSERT_TRUE(sound.play(0));
  EXPECT_TRUE(sound.isPlaying(0));
  EXPECT_TRUE(WaitFor([&] { return !sound.isPlaying(0); }, 10));
}

}  // namespace
}  // namespace vxl
