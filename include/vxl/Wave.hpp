#pragma once
// Sound as the engine holds it in memory: 16-bit stereo frames at a sample rate.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "vxl/String.hpp"

namespace vxl {

/// A sound in memory: 16-bit stereo frames at a sample rate.
class Wave {
 public:
  static constexpr std::uint32_t kMinSampleRate = 4000;    ///< the lowest rate a wave takes
  static constexpr std::uint32_t kMaxSampleRate = 192000;  ///< the highest rate a wave takes
  /// The most frames a wave holds: one sound's frames must fit a 32-bit byte count.
  static constexpr std::size_t kMaxFrames = 0x3FFFFFFF;

  /// One frame: the left value in bits 0-15, the right in bits 16-31 (in memory the left value
  /// comes first, as in a 16-bit stereo PCM stream).
  static constexpr std::uint32_t Frame(std::int16_t left, std::int16_t right) {
    return static_cast<std::uint16_t>(left) | (std::uint32_t{static_cast<std::uint16_t>(right)} << 16);
  }
  static constexpr std::int16_t Left(std::uint32_t frame) { return static_cast<std::int16_t>(frame & 0xFFFF); }  ///< the left value of a frame
  static constexpr std::int16_t Right(std::uint32_t frame) { return static_cast<std::int16_t>(frame >> 16); }  ///< the right value
  /// An amplitude (nominally -1 ... 1) as a 16-bit value: truncated toward zero and wrapped, not
  /// clipped, as sounds made by this engine always were; NaN, infinities and amplitudes whose
  /// product with 32767 leaves the 32-bit range give 0.
  static std::int16_t SampleValue(double amplitude);

  Wave() = default;  ///< empty, 44100 Hz
  explicit Wave(std::size_t count, std::uint32_t sampleRate = 44100);  ///< silence
  Wave(std::size_t count, std::uint32_t sampleRate, double frequency);   ///< a sine tone
  /// `function` (time in seconds -> amplitude) sampled for `duration` seconds. A negative, NaN or
  /// too long duration gives an empty wave.
  Wave(double duration, const std::function<double(double)>& function, std::uint32_t sampleRate = 44100);
  explicit Wave(const String& path);  ///< load(path)

  /// WAV, Ogg Vorbis, MP3 (through the system's libmpg123), AAC (M4A, MP4 or ADTS), WMA, FLAC
  /// and Opus, recognised by their first bytes or else by the extension. Mono is written to both
  /// channels, more than two channels are mixed down to two; the rate is the file's. A file cut
  /// short keeps the part that decodes. Anything that cannot be read gives an empty wave and a
  /// log line naming the kind; so does a wave longer than 2^28 frames (1 GiB of 16-bit stereo),
  /// refused before decoding where the file declares its length.
  static Wave load(const String& path);
  /// format 0: by the extension ("wav" 1, "ogg" 2, "mp3" 3, "m4a" 4, "wma" 5); 2 is Ogg Vorbis,
  /// 3 to 5 cannot be written here (false); anything else writes WAV. False for an empty wave or
  /// when the file could not be written completely; no partial file is left behind (unless the
  /// folder takes no new file, when a writable file is overwritten in place). Saving over a
  /// symbolic link writes the file it names; a file saved over keeps its mode.
  bool save(const String& path, int format = 0) const;

  std::size_t length() const { return samples.size(); }  ///< frames
  bool isEmpty() const { return samples.empty(); }      ///< no frames
  std::uint32_t sampleRate() const { return m_sampleRate; }  ///< frames per second
  void setSampleRate(std::uint32_t rate);  ///< clamped to 4000 ... 192000

  /// Tempo and pitch, through the engine's time stretcher (so only while the engine runs; before
  /// it the wave stays as it is). Each changes this wave and returns it.
  ///
  /// Plays `tempo` times as fast (0.1 ... 100; 1 and values outside leave the tempo alone), the
  /// pitch moved by `pitchSemitones` (12 is an octave up; -60 ... 60, five octaves either way).
  /// Together they must keep tempo / 2^(pitchSemitones / 12) within 1/32 ... 100 (a slow tempo
  /// cannot go with a high pitch, nor a fast one with a low pitch). A call outside these ranges,
  /// or with a NaN or infinite pitch, is logged and leaves the wave as it is. `quick` trades
  /// quality for speed.
  Wave& changeTempo(double tempo, double pitchSemitones = 0, bool quick = false);
  /// Moves the pitch by semitones (-60 ... 60, as above), keeping the length.
  Wave& changePitch(double pitchSemitones, bool quick = false);
  /// Converts to another sample rate (4000 ... 192000), keeping how it sounds.
  Wave& changeSampleRate(std::uint32_t sampleRate);

  std::vector<std::uint32_t> samples;  ///< frames, see Frame()

 private:
  std::uint32_t m_sampleRate = 44100;
};

}  // namespace vxl
