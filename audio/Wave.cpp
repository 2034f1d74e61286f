#include "audio/Wave.hpp"

#include <dlfcn.h>

#if defined(__x86_64__) || defined(__i386__)
#include <xmmintrin.h>
#endif

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/VoxilEngine.hpp"
#include "vxl/Format.hpp"
#include "vxl/Log.hpp"

namespace vxl {

// SoundTouch's plain-function interface, looked up once.
struct CWave::SoundTouch {
  using Handle = void*;
  void* library = nullptr;
  Handle (*createInstance)() = nullptr;
  void (*destroyInstance)(Handle) = nullptr;
  void (*setRate)(Handle, float) = nullptr;
  void (*setTempo)(Handle, float) = nullptr;
  void (*setPitchSemiTones)(Handle, float) = nullptr;
  int (*setChannels)(Handle, unsigned) = nullptr;
  int (*setSampleRate)(Handle, unsigned) = nullptr;
  int (*putSamples)(Handle, const float*, unsigned) = nullptr;
  int (*setSetting)(Handle, int, int) = nullptr;
  int (*getSetting)(Handle, int) = nullptr;
  unsigned (*numUnprocessedSamples)(Handle) = nullptr;
  unsigned (*receiveSamples)(Handle, float*, unsigned) = nullptr;
  unsigned (*numSamples)(Handle) = nullptr;
  int (*isEmpty)(Handle) = nullptr;
  // Pushes the last samples still inside the stretcher out to its output.
  int (*flush)(Handle) = nullptr;

  ~SoundTouch() {
    if (library) dlclose(library);
  }
};

namespace {

constexpr std::size_t kBlockFrames = 4096;
constexpr int kSettingUseQuickSeek = 2;

// Beyond five octaves either way SoundTouch slows to minutes and, further down, crashes.
constexpr double kMaxPitchSemitones = 60.0;
// The stretcher's own factor, tempo / 2^(semitones / 12): it writes 1 / factor times the wave
// before resampling (slow below 1/32), and above 100 it spins for many seconds, often giving
// nothing. Inside these bounds a second of sound takes well under a second.
constexpr double kMinStretch = 1.0 / 32.0;
constexpr double kMaxStretch = 100.0;

// SoundTouch's library is built with fast maths: loading it runs a constructor that sets the
// FTZ and DAZ bits of the loading thread's MXCSR, and every thread started from it later would
// inherit them and flush subnormals to zero. The caller's mode is put back after the load and
// after each use.
class KeepFloatingPointMode {
 public:
#if defined(__x86_64__) || defined(__i386__)
  KeepFloatingPointMode() : m_mxcsr(_mm_getcsr()) {}
  ~KeepFloatingPointMode() { _mm_setcsr(m_mxcsr); }

 private:
  unsigned m_mxcsr;
#else
  KeepFloatingPointMode() {}
#endif
};

template <class Function>
bool Lookup(void* library, const char* name, Function& out) {
  out = reinterpret_cast<Function>(dlsym(library, name));
  if (!out) Log(LogLevel::Error, std::string(CWave::kLibrary) + " に " + name + " がありません。");
  return out != nullptr;
}

std::int16_t FromFloat(float value) {
  return static_cast<std::int16_t>(std::lrint(std::clamp(value * 32768.0f, -32768.0f, 32767.0f)));
}

}  // namespace

CWave::CWave() = default;
CWave::~CWave() = default;

bool CWave::init() { return initFrom(kLibrary); }

bool CWave::initFrom(const char* library) {
  auto st = std::make_unique<SoundTouch>();
  {
    const KeepFloatingPointMode keep;
    st->library = dlopen(library, RTLD_NOW | RTLD_LOCAL);
  }
  if (!st->library) {
    Log(LogLevel::Error, std::string(library) + " のロードに失敗しました。");
    return false;
  }
  void* l = st->library;
  const bool found = Lookup(l, "soundtouch_createInstance", st->createInstance) &&
                     Lookup(l, "soundtouch_destroyInstance", st->destroyInstance) &&
                     Lookup(l, "soundtouch_setRate", st->setRate) &&
                     Lookup(l, "soundtouch_setTempo", st->setTempo) &&
                     Lookup(l, "soundtouch_setPitchSemiTones", st->setPitchSemiTones) &&
                     Lookup(l, "soundtouch_setChannels", st->setChannels) &&
                     Lookup(l, "soundtouch_setSampleRate", st->setSampleRate) &&
                     Lookup(l, "soundtouch_putSamples", st->putSamples) &&
                     Lookup(l, "soundtouch_setSetting", st->setSetting) &&
                     Lookup(l, "soundtouch_getSetting", st->getSetting) &&
                     Lookup(l, "soundtouch_numUnprocessedSamples", st->numUnprocessedSamples) &&
                     Lookup(l, "soundtouch_receiveSamples", st->receiveSamples) &&
                     Lookup(l, "soundtouch_numSamples", st->numSamples) &&
                     Lookup(l, "soundtouch_isEmpty", st->isEmpty) &&
                     Lookup(l, "soundtouch_flush", st->flush);
  if (!found) return false;
  m_soundTouch = std::move(st);
  return true;
}

namespace {

// Takes every frame the stretcher has ready.
void Receive(CWave::SoundTouch& st, void* handle, std::vector<float>& scratch, Wave& out) {
  for (;;) {
    const unsigned got = st.receiveSamples(handle, scratch.data(), kBlockFrames);
    if (got == 0) return;
    for (unsigned i = 0; i < got; ++i)
      out.samples.push_back(Wave::Frame(FromFloat(scratch[2 * i]), FromFloat(scratch[2 * i + 1])));
  }
}

}  // namespace

Wave CWave::changeTempo(const Wave& wave, std::uint32_t sampleRate, double tempo, double pitchSemitones,
                        bool quick) {
  if (!m_soundTouch || wave.isEmpty()) return {};
  const bool tempoSet = tempo != 1.0 && tempo >= 0.1 && tempo <= 100.0;
  const double stretch = (tempoSet ? tempo : 1.0) / std::exp2(pitchSemitones / 12.0);
  // NaN fails every comparison, so it is refused too.
  if (!(std::fabs(pitchSemitones) <= kMaxPitchSemitones && stretch >= kMinStretch && stretch <= kMaxStretch)) {
    Log(LogLevel::Fail,
        Format(u"Wave: テンポ ", tempo, u"、ピッチ ", pitchSemitones, u" 半音の変更は扱える範囲を超えています。"));
    return {};
  }
  const KeepFloatingPointMode keep;
  SoundTouch& st = *m_soundTouch;
  void* handle = st.createInstance();
  if (!handle) return {};
  st.setSampleRate(handle, wave.sampleRate());
  st.setChannels(handle, 2);
  if (quick) st.setSetting(handle, kSettingUseQuickSeek, 1);

  double ratio = 1.0;
  // The target as the result will be labelled: resampling to a rate the wave cannot carry would
  // play back at the wrong speed.
  std::uint32_t target = wave.sampleRate();
  if (sampleRate != 0 && sampleRate <= Wave::kMaxSampleRate)
    target = std::clamp(sampleRate, Wave::kMinSampleRate, Wave::kMaxSampleRate);
  if (target != wave.sampleRate()) {
    st.setRate(handle, static_cast<float>(static_cast<double>(wave.sampleRate()) / target));
    ratio = static_cast<double>(target) / wave.sampleRate();
  }
  if (tempoSet) {
    st.setTempo(handle, static_cast<float>(tempo));
    ratio /= tempo;
  }
  if (pitchSemitones != 0.0) st.setPitchSemiTones(handle, static_cast<float>(pitchSemitones));

  Wave out;
  out.setSampleRate(target);
  const auto expected = static_cast<std::size_t>(std::llround(static_cast<double>(wave.length()) * ratio));
  out.samples.reserve(std::min(expected, Wave::kMaxFrames));
  std::vector<float> scratch(kBlockFrames * 2);
  for (std::size_t at = 0; at < wave.length(); at += kBlockFrames) {
    const std::size_t count = std::min(kBlockFrames, wave.length() - at);
    for (std::size_t i = 0; i < count; ++i) {
      scratch[2 * i] = Wave::Left(wave.samples[at + i]) / 32768.0f;
      scratch[2 * i + 1] = Wave::Right(wave.samples[at + i]) / 32768.0f;
    }
    st.putSamples(handle, scratch.data(), static_cast<unsigned>(count));
    Receive(st, handle, scratch, out);
  }
  // The stretcher holds back its last frames until flushed; flushing pads with silence, which
  // is cut so that the result has the length the ratio gives.
  st.flush(handle);
  Receive(st, handle, scratch, out);
  if (out.samples.size() > expected) out.samples.resize(expected);
  st.destroyInstance(handle);
  return out;
}

std::unique_ptr<IVoxilWave> CreateWave() { return std::make_unique<CWave>(); }

// ---- The public wave operations: each replaces the wave by the stretcher's result ----

namespace {
// The wave stays as it was when there is no stretcher (no engine) or it gave nothing back.
Wave& Replace(Wave& wave, std::uint32_t sampleRate, double tempo, double pitchSemitones, bool quick) {
  IVoxilWave* stretcher = VoxilEngine::GetWave();
  if (!stretcher) {
    Log(LogLevel::Fail, "Wave: tempo, pitch and rate change only while the engine runs (inside Main).");
    return wave;
  }
  if (wave.isEmpty()) return wave;
  Wave changed = stretcher->changeTempo(wave, sampleRate, tempo, pitchSemitones, quick);
  if (!changed.isEmpty()) wave = std::move(changed);
  return wave;
}
}  // namespace

Wave& Wave::changeTempo(double tempo, double pitchSemitones, bool quick) {
  return Replace(*this, 0, tempo, pitchSemitones, quick);
}

Wave& Wave::changePitch(double pitchSemitones, bool quick) { return Replace(*this, 0, 1.0, pitchSemitones, quick); }

Wave& Wave::changeSampleRate(std::uint32_t sampleRate) {
  if (sampleRate == 0 || sampleRate == m_sampleRate) return *this;
  return Replace(*this, std::clamp(sampleRate, kMinSampleRate, kMaxSampleRate), 1.0, 0.0, false);
}

}  // namespace vxl
