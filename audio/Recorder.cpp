/*
 * Records microphone input for a Microphone. The requested rate is snapped to one of three
 * supported rates. A capture is opened through the engine's recorder, or a process-wide one when
 * no engine runs. The capture thread then hands frames to Impl::take, which appends them under a
 * mutex until the per-rate frame cap is reached. start clears earlier frames and raises the
 * recording flag before the capture starts, and stop halts the capture before lowering the flag.
 * The accessors, start and stop check m_impl, so a moved-from Microphone answers with defaults.
 */
#include "audio/Recorder.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <mutex>

#include "core/VoxilEngine.hpp"
#include "vxl/Format.hpp"
#include "vxl/Log.hpp"
#include "vxl/Microphone.hpp"

namespace vxl {

std::unique_ptr<platform::AudioCapture> CRecorder::open(std::uint32_t sampleRate, platform::CaptureSink sink) {
  platform::CaptureOpening opening = platform::OpenAudioCapture(sampleRate, std::move(sink));
  // A null capture is passed back unchanged; the caller treats it as failure, and the log line
  // carries the platform's reason.
  if (!opening.capture)
    Log(LogLevel::Fail, "Microphone: 録音デバイスを開けませんでした (" + opening.error + ")。");
  return std::move(opening.capture);
}

std::unique_ptr<IVoxilRecorder> CreateRecorder() { return std::make_unique<CRecorder>(); }

namespace {

constexpr std::array<std::uint32_t, 3> kRates = {11025, 22050, 44100};

std::uint32_t NearestRate(std::uint32_t asked) {
  const auto distance = [asked](std::uint32_t rate) { return std::abs(static_cast<long>(rate) - static_cast<long>(asked)); };
  // min_element keeps the first of equal distances, so a tie goes to the lower rate. 48000 gives
  // 44100 (3900 away), 16000 gives 11025 (4975 against 6050), and 33075, 11025 from both
  // neighbours, gives 22050.
  const std::uint32_t nearest = *std::min_element(kRates.begin(), kRates.end(), [&](auto a, auto b) {
    return distance(a) < distance(b);
  });
  if (nearest != asked)
    Log(LogLevel::Fail, Format(u"Microphone: ", asked, u" Hz では録音できないため ", nearest, u" Hz で録音します。"));
  return nearest;
}

// The engine's recorder while it runs; this process's own otherwise, so that a microphone
// works in tools and tests without a window.
IVoxilRecorder& Recorder() {
  if (IVoxilRecorder* recorder = VoxilEngine::GetRecorder()) return *recorder;
  static CRecorder own;
  return own;
}

}  // namespace

// Shared with the capture thread: the frames and the flags, under the lock.
struct Microphone::Impl {
  explicit Impl(std::uint32_t rate) : sampleRate(rate), maxFrames(Microphone::kMaxSeconds * rate) {}

  // Runs on the capture thread; frames that arrive while recording is off are dropped.
  void take(const std::uint32_t* frames, std::size_t count) {
    const std::lock_guard lock(mutex);
    if (!recording) return;
    // room cannot wrap below zero because min caps the size at maxFrames. With maxFrames 100, 90
    // recorded and 15 arriving, room is 10, ten frames are kept and recording turns off; an exact
    // fit also ends it.
    const std::size_t room = maxFrames - std::min(maxFrames, recorded.size());
    recorded.insert(recorded.end(), frames, frames + std::min(room, count));
    if (count >= room) recording = false;
  }

  const std::uint32_t sampleRate;
  const std::size_t maxFrames;
  mutable std::mutex mutex;
  std::vector<std::uint32_t> recorded;
  bool recording = false;
  // Last: closed first, so that no frame arrives while the rest goes.
  std::unique_ptr<platform::AudioCapture> capture;
};

Microphone::Microphone(std::uint32_t sampleRate) : m_impl(std::make_unique<Impl>(NearestRate(sampleRate))) {}

Microphone::~Microphone() = default;
Microphone::Microphone(Microphone&&) noexcept = default;
Microphone& Microphone::operator=(Microphone&&) noexcept = default;

bool Microphone::start() {
  if (!m_impl) return false;
  if (!m_impl->capture) {
    Impl* impl = m_impl.get();
    // The capture is opened once and kept for later starts. The sink holds a raw Impl pointer,
    // which stays valid because capture is destroyed before the rest of Impl. A failed open leaves
    // capture null, so the next start tries again.
    m_impl->capture =
        Recorder().open(impl->sampleRate, [impl](const std::uint32_t* frames, std::size_t count) { impl->take(frames, count); });
    if (!m_impl->capture) return false;
  }
  {
    // Emptied and flagged before the capture starts, so take does not drop the first callback's
    // frames.
    const std::lock_guard lock(m_impl->mutex);
    m_impl->recorded.clear();
    m_impl->recording = true;
  }
  m_impl->capture->start();
  return true;
}

void Microphone::stop() {
  if (!m_impl || !m_impl->capture) return;
  m_impl->capture->stop();
  const std::lock_guard lock(m_impl->mutex);
  m_impl->recording = false;
}

bool Microphone::isRecording() const {
  if (!m_impl) return false;
  const std::lock_guard lock(m_impl->mutex);
  return m_impl->recording;
}

std::size_t Microphone::posSample() const {
  if (!m_impl) return 0;
  const std::lock_guard lock(m_impl->mutex);
  return m_impl->recorded.size();
}

std::uint32_t Microphone::sampleRate() const { return m_impl ? m_impl->sampleRate : 44100; }

Wave Microphone::getWave() const {
  Wave wave;
  if (!m_impl) return wave;
  wave.setSampleRate(m_impl->sampleRate);
  const std::lock_guard lock(m_impl->mutex);
  // Copied under the lock, so frames still arriving from the capture thread cannot change the
  // vector mid-copy.
  wave.samples = m_impl->recorded;
  return wave;
}

}  // namespace vxl
