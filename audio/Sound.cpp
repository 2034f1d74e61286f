/*
 * Plays sounds on a platform mixer. openMixer falls back from a real device to a silent one and
 * then to a null mixer, and init registers a placeholder sound as the table's null entry. Each
 * main voice holds one buffer covering the whole wave, and a seek stops, flushes and resubmits
 * from a frame. The reported position is the voice's played count, corrected by addCount and
 * subCount and folded into the loop or wave by FoldPosition. Extra voices play unlooped copies and
 * are pruned once their buffer drains; setLoop, setPosSample, setVolume and setSpeed refuse id 0
 * through changesAllowed.
 */
#include "audio/Sound.hpp"

#include <algorithm>
#include <cmath>

#include "vxl/Log.hpp"

namespace vxl {
namespace {

// Given as the loop count of every looping buffer WholeWave builds.
constexpr std::uint32_t kLoopEndless = 255;
constexpr double kMinSpeed = 1.0 / 1024;

// A queued buffer means the voice is playing or paused mid-wave; zero means it ran out or was
// flushed.
bool Queued(SoundVoice& v) { return v.voice->state().buffersQueued > 0; }

bool Looping(const FAudioSound& s) { return s.loop && s.loopBegin != s.loopEnd; }

// The whole wave as one buffer from `playBegin`; a range with begin = end is no loop at all
// (the mixer would take a zero length as "to the end").
platform::VoiceBuffer WholeWave(const FAudioSound& s, std::uint32_t playBegin, bool loop) {
  platform::VoiceBuffer buffer;
  buffer.data = s.wave.samples.data();
  // Four bytes per uint32 frame, so 44100 frames give 176400 bytes; makeSound keeps the length
  // within Wave::kMaxFrames before any voice exists.
  buffer.bytes = static_cast<std::uint32_t>(s.wave.length() * 4);
  buffer.playBegin = playBegin;
  if (loop && s.loopBegin != s.loopEnd) {
    buffer.loopBegin = s.loopBegin;
    buffer.loopLength = s.loopEnd - s.loopBegin;
    buffer.loopCount = kLoopEndless;
  }
  return buffer;
}

// Sets the corrections so that the voice's position reads `frame` now.
void Anchor(SoundVoice& v, std::uint64_t frame) {
  const std::uint64_t played = v.voice->state().samplesPlayed;
  // Only one correction is nonzero. With 1000 frames played and frame 300, subCount is 700, so
  // posSample computes 1000 + 0 - 700 = 300.
  v.addCount = frame > played ? frame - played : 0;
  v.subCount = played > frame ? played - frame : 0;
}

void ApplyVolume(SoundVoice& v, double left, double right) {
  if (std::isnan(left) || std::isnan(right)) return;
  left = std::clamp(left, 0.0, 1.0);
  right = std::clamp(right, 0.0, 1.0);
  // Skips the platform call when nothing changed; NaN requests were already ignored above.
  if (left == v.volumeLeft && right == v.volumeRight) return;
  v.volumeLeft = left;
  v.volumeRight = right;
  // Both channels every time: a single voice volume would leave an earlier balance in force.
  v.voice->setChannelVolumes(static_cast<float>(left), static_cast<float>(right));
}

void Start(SoundVoice& v) {
  // started is set only when the platform accepts the start, so a failed start is tried again by
  // the next play or resume.
  if (v.voice->start())
    v.started = true;
  else
    Log(LogLevel::Fail, "Sound: Start failed");
}

void Stop(SoundVoice& v) {
  v.voice->stop();
  v.started = false;
}

void DropFinished(FAudioSound& s) {
  // Erasing a voice destroys its platform voice; paused voices keep their buffer and stay.
  std::erase_if(s.extra, [](SoundVoice& v) { return !Queued(v); });
}

void LogOpenFailure(platform::AudioFailure failure) {
  switch (failure) {
    case platform::AudioFailure::Engine:
      Log(LogLevel::Fail,
          "FAudio の初期化に失敗しました。最新の DirectX ランタイムをインストールすることで解決する場合があります。");
      break;
    case platform::AudioFailure::MasteringVoice:
      Log(LogLevel::Fail, "FAudio: マスターボイスの作成に失敗しました。サウンドデバイスが有効か確認してください。");
      break;
    case platform::AudioFailure::DeviceDetails:
      Log(LogLevel::Fail, "FAudio: オーディオデバイス情報の取得に失敗しました。");
      break;
    case platform::AudioFailure::None: break;
  }
}

}  // namespace

std::uint64_t FoldPosition(std::uint64_t played, bool loop, std::uint32_t loopBegin, std::uint32_t loopEnd,
                           std::size_t length) {
  if (loop && loopBegin != loopEnd) {
    if (played < loopEnd) return played;
    // Past loopEnd the loop body repeats: for a loop of 100..300 with 450 played, this gives 100 +
    // 350 % 200 = 250. Without a loop the position wraps at the wave length, and an empty wave
    // reads 0.
    return loopBegin + (played - loopBegin) % (loopEnd - loopBegin);
  }
  return length == 0 ? 0 : played % length;
}

std::pair<std::uint32_t, std::uint32_t> ClampLoopRange(std::uint32_t begin, std::uint32_t end, std::size_t length) {
  const auto last = static_cast<std::uint32_t>(std::min<std::size_t>(length == 0 ? 0 : length - 1, UINT32_MAX));
  // begin stays on a real frame, end may reach length, and an end below begin collapses the range
  // into no loop. For length 1000, (100, 5000) gives (100, 1000) and (1200, 50) gives (999, 999).
  begin = std::min(begin, last);
  end = end < begin ? begin : static_cast<std::uint32_t>(std::min<std::size_t>(end, length));
  return {begin, end};
}

CSoundFAudio::CSoundFAudio() = default;

CSoundFAudio::~CSoundFAudio() { m_sounds.clear(); }

bool CSoundFAudio::openMixer() {
  platform::AudioOpening opening = platform::OpenFAudio(false);
  if (!opening.audio) {
    LogOpenFailure(opening.failure);
    // The second attempt asks for a silent device; if that fails too, a null mixer is requested
    // below. Each failure is logged.
    opening = platform::OpenFAudio(true);
    if (opening.audio) {
      Log(LogLevel::Warning, "サウンドデバイスを開けないため、音を出さずに続けます。");
    } else {
      LogOpenFailure(opening.failure);
      opening.audio = platform::CreateNullAudio();
      Log(LogLevel::Warning, "無音のサウンドデバイスも開けないため、音を出さずに続けます。サウンドの操作はすべて無視されます。");
    }
  }
  m_audio = std::move(opening.audio);
  return true;
}

bool CSoundFAudio::init() {
  if (!openMixer()) return false;
  Log(LogLevel::Info, "サウンドデバイス: " + m_audio->deviceName());
  // A placeholder sound is built and stored as the table's null entry; if it cannot be built, init
  // fails.
  auto null = makeSound(Wave(44100, 44100, 440.0), 1.0);
  if (!null->valid) {
    Log(LogLevel::Fail, "FAudio: Null Sound の作成に失敗しました。");
    return false;
  }
  m_sounds.setNull(std::move(null));
  return true;
}

std::shared_ptr<FAudioSound> CSoundFAudio::makeSound(Wave wave, double maxSpeed) {
  auto s = std::make_shared<FAudioSound>();
  s->wave = std::move(wave);
  s->main.maxSpeed = maxSpeed;
  // One buffer holds the whole wave, and its byte count is 32 bits.
  if (s->wave.length() <= Wave::kMaxFrames) {
    // The stored maxSpeed stays as given; only the ratio handed to the voice is clamped to
    // [kMinSpeed, 1024].
    s->main.voice = m_audio->createVoice(s->wave.sampleRate(),
                                         static_cast<float>(std::clamp(maxSpeed, kMinSpeed, 1024.0)));
  }
  // An over-long wave or a refused voice leaves main.voice null; the sound is still returned, with
  // valid false for callers to check.
  if (!s->main.voice) {
    Log(LogLevel::Fail, "Sound: CreateSourceVoice failed");
    return s;
  }
  s->valid = true;
  return s;
}

std::uint32_t CSoundFAudio::create(Wave wave) {
  if (!m_audio) return 0;
  if (wave.isEmpty()) {
    Log(LogLevel::Fail, "FAudio: 空の Wave から Sound を作成することはできません。");
    return 0;
  }
  auto s = makeSound(std::move(wave), 2.0);
  if (!s->valid) {
    Log(LogLevel::Fail, "FAudio: Sound の作成に失敗しました。");
    return 0;
  }
  return m_sounds.add(std::move(s));
}

void CSoundFAudio::release(std::uint32_t id) { m_sounds.release(id); }

bool CSoundFAudio::play(std::uint32_t id) {
  auto s = find(id);
  if (!s || !s->valid) return false;
  SoundVoice& v = s->main;
  // Nothing queued means a first play, a play to the end, or a seek to the end, so the wave is
  // resubmitted from frame 0. A paused voice still holds its buffer and resumes where it stopped.
  if (!Queued(v)) {
    if (!v.voice->submit(WholeWave(*s, 0, s->loop))) {
      Log(LogLevel::Fail, "Sound: SubmitSourceBuffer failed");
      return false;
    }
    Anchor(v, 0);
  }
  if (!v.started) Start(v);
  return true;
}

void CSoundFAudio::pause(std::uint32_t id) {
  auto s = find(id);
  if (s && s->valid) Stop(s->main);
}

bool CSoundFAudio::isPlaying(std::uint32_t id) {
  auto s = find(id);
  if (!s || !s->valid) return false;
  // Cleared lazily once the buffer has drained, so a sound that played to its end reports false.
  if (s->main.started && !Queued(s->main)) s->main.started = false;
  return s->main.started;
}

void CSoundFAudio::setLoop(std::uint32_t id, bool loop, std::uint32_t begin, std::uint32_t end) {
  auto s = find(id);
  if (!s || !s->valid || !changesAllowed(id)) return;
  std::tie(s->loopBegin, s->loopEnd) = ClampLoopRange(begin, end, s->wave.length());
  s->loop = loop;
  // Stop clears started, so setPosSample sees no playback and the sound is left stopped at frame 0
  // under the new loop.
  Stop(s->main);
  setPosSample(id, 0);
}

void CSoundFAudio::setPosSample(std::uint32_t id, std::uint64_t frame) {
  auto s = find(id);
  if (!s || !s->valid || !changesAllowed(id)) return;
  const bool looping = Looping(*s);
  // While looping, a seek at or past loopEnd is ignored rather than clamped.
  if (looping && frame >= s->loopEnd) return;
  frame = std::min<std::uint64_t>(frame, s->wave.length());
  SoundVoice& v = s->main;
  // Read before the voice is stopped, because stopping clears started.
  const bool wasPlaying = isPlaying(id);
  v.voice->stop();
  v.voice->flush();
  v.started = false;
  // At the very end there is nothing left to play: the next play starts over.
  if (frame == s->wave.length()) return;
  if (!v.voice->submit(WholeWave(*s, static_cast<std::uint32_t>(frame), s->loop))) {
    Log(LogLevel::Fail, "Sound: SubmitSourceBuffer failed");
    return;
  }
  // From the count the voice really has now, not from a folded position: after a loop has
  // wrapped the two differ.
  Anchor(v, frame);
  if (wasPlaying) Start(v);
}

std::uint64_t CSoundFAudio::posSample(std::uint32_t id) {
  auto s = find(id);
  if (!s || !s->valid) return 0;
  SoundVoice& v = s->main;
  const platform::VoiceState state = v.voice->state();
  // With nothing queued the corrections no longer apply and are reset.
  if (state.buffersQueued == 0) v.addCount = v.subCount = 0;
  const std::uint64_t played = state.samplesPlayed + v.addCount - v.subCount;
  return FoldPosition(played, s->loop, s->loopBegin, s->loopEnd, s->wave.length());
}

void CSoundFAudio::setVolume(std::uint32_t id, double left, double right) {
  auto s = find(id);
  if (s && s->valid && changesAllowed(id)) ApplyVolume(s->main, left, right);
}

std::pair<double, double> CSoundFAudio::volume(std::uint32_t id) {
  auto s = find(id);
  if (!s) return {1.0, 1.0};
  return {s->main.volumeLeft, s->main.volumeRight};
}

void CSoundFAudio::setSpeed(std::uint32_t id, double speed) {
  auto s = find(id);
  if (!s || !s->valid || !changesAllowed(id) || std::isnan(speed)) return;
  SoundVoice& v = s->main;
  // Limited to the main voice's own range: 1/1024 up to the maxSpeed that makeSound stored (2.0
  // for sounds from create).
  speed = std::clamp(speed, v.minSpeed, v.maxSpeed);
  if (speed == v.speed) return;
  v.speed = speed;
  v.voice->setFrequencyRatio(static_cast<float>(speed));
}

double CSoundFAudio::speed(std::uint32_t id) {
  auto s = find(id);
  return s ? s->main.speed : 1.0;
}

std::pair<double, double> CSoundFAudio::speedRange(std::uint32_t id) {
  auto s = find(id);
  if (!s) return {kMinSpeed, 1.0};
  return {s->main.minSpeed, s->main.maxSpeed};
}

Wave CSoundFAudio::wave(std::uint32_t id) {
  auto s = find(id);
  return s ? s->wave : Wave();
}

std::size_t CSoundFAudio::lengthSample(std::uint32_t id) {
  auto s = find(id);
  return s ? s->wave.length() : 0;
}

std::size_t CSoundFAudio::copyFrames(std::uint32_t id, std::uint64_t first, std::uint32_t* out, std::size_t count) {
  auto s = find(id);
  if (!s || first >= s->wave.length()) return 0;
  // Copies at most what remains: for a 1000-frame wave, first 900 and count 256 copy 100.
  const std::size_t n = std::min<std::size_t>(count, s->wave.length() - first);
  std::copy_n(s->wave.samples.begin() + static_cast<std::ptrdiff_t>(first), n, out);
  return n;
}

std::uint32_t CSoundFAudio::sampleRate(std::uint32_t id) {
  auto s = find(id);
  return s ? s->wave.sampleRate() : 44100;
}

std::uint32_t CSoundFAudio::addStream(std::uint32_t sampleRate, platform::StreamFill fill) {
  if (!m_audio) return 0;
  std::unique_ptr<platform::Stream> stream = m_audio->createStream(sampleRate, std::move(fill));
  if (!stream) return 0;
  // Stream ids count up from 1 and are not reused after removeStream; 0 stays the failure value.
  m_streams.emplace(++m_lastStream, std::move(stream));
  return m_lastStream;
}

void CSoundFAudio::removeStream(std::uint32_t stream) { m_streams.erase(stream); }

bool CSoundFAudio::isLoop(std::uint32_t id) {
  auto s = find(id);
  return s && s->loop;
}

std::pair<std::uint32_t, std::uint32_t> CSoundFAudio::loopRange(std::uint32_t id) {
  auto s = find(id);
  if (!s) return {0, 0};
  return {s->loopBegin, s->loopEnd};
}

bool CSoundFAudio::playMulti(std::uint32_t id, double left, double right) {
  auto s = find(id);
  if (!s || !s->valid) return false;
  // Drained copies go first and paused ones restart, so playMulti also resumes copies that
  // pauseMulti stopped.
  DropFinished(*s);
  for (SoundVoice& v : s->extra)
    if (!v.started) Start(v);
  // At 20 copies the oldest is dropped, destroying its voice, to make room.
  if (s->extra.size() >= FAudioSound::kMaxExtraVoices) s->extra.pop_front();

  auto voice = m_audio->createVoice(s->wave.sampleRate(), 1.0f);
  if (!voice) {
    Log(LogLevel::Fail, "Sound: CreateSourceVoice failed");
    return false;
  }
  SoundVoice& v = s->extra.emplace_back();
  v.voice = std::move(voice);
  v.maxSpeed = 1.0;
  // A voice whose buffer was refused stays silent in the queue until a later clean-up.
  if (!v.voice->submit(WholeWave(*s, 0, false))) {
    Log(LogLevel::Fail, "Sound: SubmitSourceBuffer failed");
    return false;
  }
  // Volume is set before the start, so the copy is not first heard at the default level.
  ApplyVolume(v, left, right);
  Start(v);
  return true;
}

void CSoundFAudio::pauseMulti(std::uint32_t id) {
  auto s = find(id);
  if (!s) return;
  DropFinished(*s);
  // Stop keeps each buffer queued, so resumeMulti continues these copies and DropFinished keeps
  // them.
  for (SoundVoice& v : s->extra) Stop(v);
}

void CSoundFAudio::resumeMulti(std::uint32_t id) {
  auto s = find(id);
  if (!s) return;
  DropFinished(*s);
  for (SoundVoice& v : s->extra)
    if (!v.started) Start(v);
}

void CSoundFAudio::stopMulti(std::uint32_t id) {
  auto s = find(id);
  if (!s) return;
  DropFinished(*s);
  s->extra.clear();
}

std::size_t CSoundFAudio::extraVoiceCount(std::uint32_t id) {
  auto s = find(id);
  if (!s) return 0;
  DropFinished(*s);
  return s->extra.size();
}

void CSoundFAudio::setMasterVolume(double volume) {
  // NaN and a missing mixer are ignored, and an unchanged value makes no platform call.
  if (!m_audio || std::isnan(volume)) return;
  volume = std::clamp(volume, 0.0, 1.0);
  if (volume == m_masterVolume) return;
  m_masterVolume = volume;
  m_audio->setMasterVolume(static_cast<float>(volume));
}

double CSoundFAudio::masterVolume() { return m_masterVolume; }

std::unique_ptr<IVoxilSound> CreateSound() { return std::make_unique<CSoundFAudio>(); }

}  // namespace vxl
