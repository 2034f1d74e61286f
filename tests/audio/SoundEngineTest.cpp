// The sound component inside the running engine, as the game uses it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "support/EngineHarness.hpp"
#include "support/Files.hpp"
#include "support/RunFolder.hpp"
#include "vxl/FFT.hpp"
#include "vxl/Microphone.hpp"
#include "vxl/Midi.hpp"
#include "vxl/Sound.hpp"
#include "vxl/System.hpp"

namespace vxl {
namespace {

// With no output to open the program starts anyway, silent, and says so in its log.
TEST(SoundInTheEngine, StartsSilentWithoutADeviceAndTheGamesCallsWork) {
  test::RunFolder folder;
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  int code = -1;
  const std::string log = test::StderrOf([&] {
    code = test::RunEngineWith([] {
      ASSERT_TRUE(System::Update());
      const Sound effect(Wave(0.1, [](double t) { return std::sin(2 * M_PI * 1320 * t); }, 44100));
      EXPECT_NE(effect.id(), 0u);
      EXPECT_EQ(effect.lengthSample(), 4410u);
      EXPECT_TRUE(effect.playMulti(1.0));
      EXPECT_TRUE(effect.playMulti(0.5));

      const Sound looped(Wave(1000), LoopRange{2000, 0});
      EXPECT_TRUE(looped.isLoop());
      EXPECT_EQ(looped.loopBegin(), 999u);
      EXPECT_EQ(looped.loopEnd(), 1000u);
      looped.setLoop(false);
      EXPECT_FALSE(looped.isLoop());
      EXPECT_EQ(looped.loopEnd(), 0u);

      // Two failed loads are both the null sound, yet one's settings are not the other's.
      const Sound a(u"missing-a.wav"), b(u"missing-b.wav");
      EXPECT_EQ(a.id(), 0u);
      a.setVolume(0.1, 0.2);
      a.setLoop(true);
      EXPECT_EQ(b.volumeLeft(), 1.0);
      EXPECT_FALSE(b.isLoop());
      EXPECT_TRUE(b.play());

      Audio::SetMasterVolume(0.5);
      EXPECT_EQ(Audio::MasterVolume(), 0.5);
      EXPECT_TRUE(System::Update());
    });
  });
  EXPECT_EQ(code, 0);
  EXPECT_NE(log.find("[2] サウンドデバイスを開けないため、音を出さずに続けます。"), std::string::npos) << log;
  EXPECT_NE(log.find("エンジンの初期化が完了しました。"), std::string::npos);
}

// The audio extras as a game reaches them: the spectrum follows a sound's position, MIDI plays
// on the silent fallback output, a microphone without an input fails softly, and start-up has
// no warning about AAC / WMA files while FFmpeg is there.
TEST(SoundInTheEngine, TheAudioExtrasWorkOrFailSoftly) {
  test::RunFolder folder;
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  int code = -1;
  const std::string log = test::StderrOf([&] {
    code = test::RunEngineWith([] {
      ASSERT_TRUE(System::Update());
      Wave wave(44100, 44100, 1000.0);
      const Wave high(44100, 44100, 3000.0);
      wave.samples.insert(wave.samples.end(), high.samples.begin(), high.samples.end());
      const Sound sound(wave);
      const auto peakHz = [](const FFTResult& r) {
        return static_cast<double>(std::max_element(r.buffer.begin(), r.buffer.end()) - r.buffer.begin()) *
               r.resolution;
      };
      EXPECT_NEAR(peakHz(FFT::Analyze(sound)), 1000.0, 22.0);
      sound.setPosSample(50000);
      EXPECT_NEAR(peakHz(FFT::Analyze(sound)), 3000.0, 22.0);
      const FFTResult silent = FFT::Analyze(Sound());
      EXPECT_EQ(silent.sampleRate, 44100u);
      EXPECT_TRUE(std::all_of(silent.buffer.begin(), silent.buffer.end(), [](float v) { return v == 0; }));

      EXPECT_TRUE(Midi::NoteOn(0, 60));
      Midi::NoteOff(0, 60);
      EXPECT_FALSE(Midi::IsPlaying());

      Microphone mic;
      EXPECT_FALSE(mic.start());
      EXPECT_TRUE(mic.getWave().isEmpty());
      EXPECT_TRUE(System::Update());
    });
  });
  EXPECT_EQ(code, 0);
  EXPECT_NE(log.find("Microphone: 録音デバイスを開けませんでした"), std::string::npos) << log;
  EXPECT_EQ(log.find("Media Foundation"), std::string::npos) << log;
  EXPECT_EQ(log.find("MP3"), std::string::npos) << log;
}

}  // namespace
}  // namespace vxl
