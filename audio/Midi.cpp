/*
 * Drives a FluidSynth synthesizer for note calls and MIDI file playback. started() builds it at
 * the first call and mixes it through a stream of the sound component. Synth holds the settings,
 * the synthesizer and an optional file player behind one mutex, which both these methods and the
 * mixer's render callback take. The Midi free functions forward to the engine's component.
 */
#include "audio/Midi.hpp"

#include <fluidsynth.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <mutex>

#include "audio/Sound.hpp"
#include "core/VoxilEngine.hpp"
#include "vxl/BinaryReader.hpp"
#include "vxl/Format.hpp"
#include "vxl/Log.hpp"
#include "vxl/Midi.hpp"

namespace vxl {
namespace {

// Larger files are read as empty and so rejected as not MIDI.
constexpr std::uint64_t kMaxFileBytes = 16u << 20;
constexpr double kGain = 0.5;  // FluidSynth's 0.2 is far quieter than the engine's sounds

bool InRange(std::uint8_t channel, int value) {
  // MIDI channels run 0 to 15 and data values 0 to 127; anything else is logged and dropped.
  if (channel < 16 && value < 128) return true;
  Log(LogLevel::Fail, Format(u"Midi: チャンネル ", channel, u" と値 ", value, u" は範囲外のため無視します。"));
  return false;
}

}  // namespace

// Every call into FluidSynth goes under the lock: the player is created and deleted here while
// the mixer's thread renders, and FluidSynth guards the synthesizer but not its players.
struct CMidi::Synth {
  std::mutex lock;
  fluid_settings_t* settings = nullptr;
  fluid_synth_t* synth = nullptr;
  fluid_player_t* player = nullptr;

  // Freed in reverse order of creation; each may be null when started() gave up partway.
  ~Synth() {
    if (player) delete_fluid_player(player);
    if (synth) delete_fluid_synth(synth);
    if (settings) delete_fluid_settings(settings);
  }

  void render(std::int16_t* frames, std::uint32_t count) {
    const std::lock_guard hold(lock);
    // Writes interleaved stereo into one buffer: left from offset 0 and right from offset 1, each
    // with a stride of 2.
    fluid_synth_write_s16(synth, static_cast<int>(count), frames, 0, 2, frames, 1, 2);
  }
};

CMidi::CMidi(IVoxilSound* sound) : m_sound(sound) {}

// The stream keeps the synthesizer alive while the mixer may still call it; nothing here calls
// the sound component, which is gone before this component at the engine's end.
CMidi::~CMidi() = default;

CMidi::Synth* CMidi::started() {
  // After one attempt the result stands: a failure returns null at every later call without
  // retrying.
  if (m_synth || m_tried) return m_synth.get();
  m_tried = true;
  IVoxilSound* sound = m_sound ? m_sound : VoxilEngine::GetSound();
  if (!sound) {
    Log(LogLevel::Fail, "Midi: エンジンの実行中 (Main の中) でのみ使えます。");
    return nullptr;
  }
  const char* font = nullptr;
  // The first font that exists, in list order, is used.
  for (const char* candidate : kSoundFonts) {
    std::error_code ignored;
    if (std::filesystem::is_regular_file(candidate, ignored)) {
      font = candidate;
      break;
    }
  }
  if (!font) {
    Log(LogLevel::Fail, "Midi: General MIDI サウンドフォントが見つかりません (timgm6mb-soundfont をインストールしてください)。");
    return nullptr;
  }
  // FluidSynth's warnings go to standard error otherwise; its errors stay.
  fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
  fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
  fluid_set_log_function(FLUID_DBG, nullptr, nullptr);
  // Shared because the stream's callback holds a copy; an early return below drops it, and the
  // destructor frees whatever was made.
  auto s = std::make_shared<Synth>();
  s->settings = new_fluid_settings();
  if (!s->settings) return nullptr;
  // The same rate as the stream added below, so one rendered frame is one frame of output.
  fluid_settings_setnum(s->settings, "synth.sample-rate", kSampleRate);
  fluid_settings_setnum(s->settings, "synth.gain", kGain);
  // Files are timed by the frames rendered, not by a timer thread of FluidSynth's own.
  fluid_settings_setstr(s->settings, "player.timing-source", "sample");
  s->synth = new_fluid_synth(s->settings);
  if (!s->synth || fluid_synth_sfload(s->synth, font, 1) == FLUID_FAILED) {
    Log(LogLevel::Fail, std::string("Midi: サウンドフォント ") + font + " を読み込めませんでした。");
    return nullptr;
  }
  const std::uint32_t stream =
      sound->addStream(kSampleRate, [s](std::int16_t* frames, std::uint32_t count) { s->render(frames, count); });
  // 0 means the sound component added no stream.
  if (stream == 0) {
    Log(LogLevel::Warning, "Midi: サウンドデバイスがないため MIDI は鳴りません。");
    return nullptr;
  }
  // Stored only once the synthesizer and its stream are both set up.
  m_synth = std::move(s);
  return m_synth.get();
}

bool CMidi::noteOn(std::uint8_t channel, std::uint8_t note, std::uint8_t velocity) {
  // Taking the larger of note and velocity checks both against 128 in one call.
  if (!InRange(channel, std::max(note, velocity))) return false;
  Synth* s = started();
  if (!s) return false;
  const std::lock_guard hold(s->lock);
  return fluid_synth_noteon(s->synth, channel, note, velocity) == FLUID_OK;
}

void CMidi::noteOff(std::uint8_t channel, std::uint8_t note) {
  if (!InRange(channel, note)) return;
  if (Synth* s = started()) {
    const std::lock_guard hold(s->lock);
    fluid_synth_noteoff(s->synth, channel, note);
  }
}

void CMidi::programChange(std::uint8_t channel, std::uint8_t program) {
  if (!InRange(channel, program)) return;
  if (Synth* s = started()) {
    const std::lock_guard hold(s->lock);
    fluid_synth_program_change(s->synth, channel, program);
  }
}

bool CMidi::playFile(const String& path) {
  BinaryReader file;
  if (!file.open(path)) {
    Log(LogLevel::Fail, u"Midi::PlayFile() : ファイル\"" + path + u"\" を開けませんでした。");
    return false;
  }
  // Read here and handed over as bytes: FluidSynth never opens a path of ours.
  const std::vector<std::uint8_t> bytes = file.size() <= kMaxFileBytes ? file.readAll() : std::vector<std::uint8_t>();
  // 14 bytes is the header chunk's id, 4-byte length and 6 bytes of data, the least a MIDI file
  // has.
  if (bytes.size() < 14 || std::memcmp(bytes.data(), "MThd", 4) != 0) {
    Log(LogLevel::Fail, u"Midi::PlayFile() : ファイル\"" + path + u"\" は MIDI ファイルとして読み込めませんでした。");
    return false;
  }
  Synth* s = started();
  if (!s) return false;
  const std::lock_guard hold(s->lock);
  // A file already playing is stopped and deleted, and its held notes are silenced, before the new
  // one starts.
  if (s->player) {
    fluid_player_stop(s->player);
    delete_fluid_player(s->player);
    fluid_synth_all_notes_off(s->synth, -1);
  }
  s->player = new_fluid_player(s->synth);
  if (!s->player || fluid_player_add_mem(s->player, bytes.data(), bytes.size()) != FLUID_OK ||
      fluid_player_play(s->player) != FLUID_OK) {
    // A player that failed to load or start is removed, so isPlaying() reports false.
    if (s->player) delete_fluid_player(s->player);
    s->player = nullptr;
    Log(LogLevel::Fail, u"Midi::PlayFile() : ファイル\"" + path + u"\" を再生できませんでした。");
    return false;
  }
  return true;
}

void CMidi::stop() {
  // Does not start the synthesizer: before the first note or file there is nothing to stop.
  if (!m_synth) return;
  Synth& s = *m_synth;
  const std::lock_guard hold(s.lock);
  if (s.player) {
    fluid_player_stop(s.player);
    delete_fluid_player(s.player);
    s.player = nullptr;
  }
  // -1 addresses every channel, so notes from noteOn stop as well as the file's.
  fluid_synth_all_notes_off(s.synth, -1);
}

bool CMidi::isPlaying() {
  if (!m_synth) return false;
  const std::lock_guard hold(m_synth->lock);
  return m_synth->player && fluid_player_get_status(m_synth->player) == FLUID_PLAYER_PLAYING;
}

// No sound component is given, so started() takes the engine's at first use.
std::unique_ptr<IVoxilMidi> CreateMidi() { return std::make_unique<CMidi>(); }

namespace Midi {
namespace {
IVoxilMidi* Component() {
  IVoxilMidi* midi = VoxilEngine::GetMidi();
  // Calls made outside the engine report this a single time rather than on every note.
  if (!midi) LogOnce(LogLevel::Fail, "Midi: エンジンの実行中 (Main の中) でのみ使えます。");
  return midi;
}
}  // namespace

bool NoteOn(std::uint8_t channel, std::uint8_t note, std::uint8_t velocity) {
  IVoxilMidi* midi = Component();
  return midi && midi->noteOn(channel, note, velocity);
}
void NoteOff(std::uint8_t channel, std::uint8_t note) {
  if (IVoxilMidi* midi = Component()) midi->noteOff(channel, note);
}
void ProgramChange(std::uint8_t channel, std::uint8_t program) {
  if (IVoxilMidi* midi = Component()) midi->programChange(channel, program);
}
bool PlayFile(const String& path) {
  IVoxilMidi* midi = Component();
  return midi && midi->playFile(path);
}
void Stop() {
  if (IVoxilMidi* midi = Component()) midi->stop();
}
bool IsPlaying() {
  IVoxilMidi* midi = Component();
  return midi && midi->isPlaying();
}
}  // namespace Midi
}  // namespace vxl
