// MIDI notes rendered by FluidSynth into the mixer's output on SDL's disk driver: each note is
// heard at its pitch, read back from the driver's output file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "Capture.hpp"
#include "audio/Midi.hpp"
#include "audio/Sound.hpp"
#include "support/Files.hpp"
#include "support/RunFolder.hpp"
#include "vxl/FFT.hpp"

namespace vxl {
namespace {

namespace fs = std::filesystem;
using test::StderrOf;
using test::WaitFor;

// The strongest frequency of the capture over FFT windows from `from` on, as a wave of its own.
double PeakHz(const test::Capture& c, std::size_t from) {
  Wave wave(c.left.size() - from, c.rate);
  for (std::size_t i = 0; i < wave.length(); ++i) {
    const auto v = static_cast<std::int16_t>(std::clamp(c.left[from + i], -1.0f, 1.0f) * 32767);
    wave.samples[i] = Wave::Frame(v, v);
  }
  const FFTResult r = FFT::Analyze(wave, 0);
  return static_cast<double>(std::max_element(r.buffer.begin(), r.buffer.end()) - r.buffer.begin()) * r.resolution;
}

// The stretches where a note sounds (the release's faint tail left out).
std::vector<test::Burst> Notes(const test::Capture& c) {
  auto bursts = test::Bursts(c.left, 0.01f, c.rate / 20);
  std::erase_if(bursts, [&](const test::Burst& b) { return b.length() < c.rate / 10; });
  return bursts;
}

class DiskMidi : public testing::Test {
 protected:
  void SetUp() override {
    capturePath = folder.path() / "device.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", capturePath.c_str(), 1);
    sound = std::make_unique<CSoundFAudio>();
    ASSERT_TRUE(sound->init());
    rate = sound->mixer()->deviceSampleRate();
    channels = sound->mixer()->deviceChannels();
    midi = std::make_unique<CMidi>(sound.get());
  }
  std::uintmax_t written() const { return fs::file_size(capturePath) / (channels * sizeof(float)); }
  void waitFrames(std::uintmax_t frames) {
    const std::uintmax_t until = written() + frames;
    ASSERT_TRUE(WaitFor([&] { return written() >= until; }, 10));
  }

  test::RunFolder folder{false};
  fs::path capturePath;
  std::unique_ptr<CSoundFAudio> sound;
  std::unique_ptr<CMidi> midi;
  std::uint32_t rate = 0, channels = 0;
};

TEST_F(DiskMidi, ANoteIsHeardAtItsPitch) {
  // A flute: its first harmonic is by far its strongest.
  midi->programChange(0, 73);
  const struct {
    std::uint8_t note;
    double hz;
  } notes[] = {{69, 440.0}, {81, 880.0}, {76, 659.26}};
  for (const auto& n : notes) {
    ASSERT_TRUE(midi->noteOn(0, n.note, 120));
    waitFrames(rate / 2);
    midi->noteOff(0, n.note);
    waitFrames(rate / 2);  // the release, and silence before the next note
  }
  midi.reset();
  sound.reset();  // completes the driver's file
  const test::Capture c = test::ReadCapture(capturePath, rate, channels);
  const auto bursts = Notes(c);
  ASSERT_EQ(bursts.size(), std::size(notes));
  for (std::size_t i = 0; i < bursts.size(); ++i) {
    EXPECT_GT(bursts[i].length(), rate / 2) << int(notes[i].note);
    EXPECT_NEAR(PeakHz(c, bursts[i].begin + rate / 20), notes[i].hz, rate / 2048.0) << int(notes[i].note);
  }
}

TEST_F(DiskMidi, ValuesOutOfRangeAndUnreadableFilesAreLoggedAndIgnored) {
  std::string log = StderrOf([&] {
    EXPECT_FALSE(midi->noteOn(16, 60, 100));
    EXPECT_FALSE(midi->noteOn(0, 128, 100));
    EXPECT_FALSE(midi->noteOn(0, 60, 200));
  });
  EXPECT_NE(log.find("Midi: チャンネル 16"), std::string::npos) << log;
  test::WriteBytes("song.mid", "RIFF not a midi file at all");
  log = StderrOf([&] {
    EXPECT_FALSE(midi->playFile(u"song.mid"));
    EXPECT_FALSE(midi->playFile(u"missing.mid"));
  });
  EXPECT_NE(log.find("MIDI ファイルとして読み込めませんでした"), std::string::npos) << log;
  EXPECT_NE(log.find("を開けませんでした"), std::string::npos) << log;
  EXPECT_FALSE(midi->isPlaying());
}

// A one-track file: note 72 (523 Hz) for half a second at 120 beats a minute.
std::string OneNoteFile() {
  const std::string track = std::string("\x00\xC0\x49", 3) +        // flute
                            std::string("\x00\x90\x48\x70", 4) +    // note on 72
                            std::string("\x83\x60\x80\x48\x40", 5) +  // 480 ticks later: off
                            std::string("\x00\xFF\x2F\x00", 4);     // end of track
  const std::string header = std::string("MThd\x00\x00\x00\x06\x00\x00\x00\x01\x01\xE0", 14);  // 480 per beat
  const auto n = static_cast<char>(track.size());
  return header + "MTrk" + std::string("\x00\x00\x00", 3) + n + track;
}

TEST_F(DiskMidi, AFilePlaysItsNotesAndEnds) {
  test::WriteBytes("one.mid", OneNoteFile());
  ASSERT_TRUE(midi->playFile(u"one.mid"));
  EXPECT_TRUE(midi->isPlaying());
  ASSERT_TRUE(WaitFor([&] { return !midi->isPlaying(); }, 10));
  waitFrames(rate / 10);
  midi.reset();
  sound.reset();
  const test::Capture c = test::ReadCapture(capturePath, rate, channels);
  const auto bursts = Notes(c);
  ASSERT_EQ(bursts.size(), 1u);
  // Half a second at 120 beats a minute, and the flute's release.
  EXPECT_NEAR(static_cast<double>(bursts[0].length()) / rate, 0.55, 0.1);
  EXPECT_NEAR(PeakHz(c, bursts[0].begin + rate / 20), 523.25, rate / 2048.0);
}

}  // namespace
}  // namespace vxl
