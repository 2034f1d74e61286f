#pragma once
// Spectra of sounds: which frequencies are loud at a moment of a wave or of a playing sound.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vxl {

class Sound;
class Wave;

/// A spectrum: the loudness of each frequency band from 0 Hz up to half the sample rate.
struct FFTResult {
  /// Band i covers the frequencies around i × resolution Hz. A sine of amplitude a (1 is full
  /// scale) gives about a in its band; silence gives 0.
  std::vector<float> buffer;
  double resolution = 0.0;       ///< Hz per band: sampleRate / FFT::kWindowFrames
  std::uint32_t sampleRate = 0;  ///< the rate of the wave analysed
};

namespace FFT {

/// Frames analysed at a time (about 46 ms at 44100 Hz); the result has half as many bands.
inline constexpr std::size_t kWindowFrames = 2048;

/// The spectrum of the kWindowFrames frames from `posSample` on (both channels mixed; frames past
/// the end count as silence), under a Hann window. An empty wave or a position past its end gives
/// silence: every band 0.
FFTResult Analyze(const Wave& wave, std::size_t posSample);
/// The spectrum of a sound where it plays now (its posSample()); a sound's visualiser calls it
/// once a frame. The null sound, or no running engine, gives silence at 44100 Hz.
FFTResult Analyze(const Sound& sound);

}  // namespace FFT
}  // namespace vxl
