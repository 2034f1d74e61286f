// Audio capture on SDL2. Each capture holds its own reference on SDL's audio subsystem, so it
// works beside FAudio's output and without it.
#include <SDL.h>

#include "platform/AudioCapture.hpp"

namespace vxl::platform {
namespace {

class SdlCapture final : public AudioCapture {
 public:
  explicit SdlCapture(CaptureSink sink) : m_sink(std::move(sink)) {}
  ~SdlCapture() override {
    if (m_device) SDL_CloseAudioDevice(m_device);  // waits for the callback to return
    if (m_subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  SdlCapture(const SdlCapture&) = delete;
  SdlCapture& operator=(const SdlCapture&) = delete;

  std::string open(std::uint32_t sampleRate) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return SDL_GetError();
    m_subsystem = true;
    // The silent driver (the sound component's fallback) "records" endless silence: that is no
    // input, and the game is told so.
    const char* driver = SDL_GetCurrentAudioDriver();
    if (driver && SDL_strcmp(driver, "dummy") == 0) return "no input on the dummy audio driver";
    SDL_AudioSpec want{};
    want.freq = static_cast<int>(sampleRate);
    want.format = AUDIO_S16LSB;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &Captured;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts whatever the device gives to this format.
    m_device = SDL_OpenAudioDevice(nullptr, 1, &want, &have, 0);
    if (m_device == 0) return SDL_GetError();
    return {};
  }

  void start() override { SDL_PauseAudioDevice(m_device, 0); }
  void stop() override { SDL_PauseAudioDevice(m_device, 1); }

 private:
  static void Captured(void* self, Uint8* bytes, int length) {
    static_cast<SdlCapture*>(self)->m_sink(reinterpret_cast<const std::uint32_t*>(bytes),
                                           static_cast<std::size_t>(length) / 4);
  }

  CaptureSink m_sink;
  SDL_AudioDeviceID m_device = 0;
  bool m_subsystem = false;
};

}  // namespace

CaptureOpening OpenAudioCapture(std::uint32_t sampleRate, CaptureSink sink) {
  auto capture = std::make_unique<SdlCapture>(std::move(sink));
  std::string error = capture->open(sampleRate);
  if (!error.empty()) return {nullptr, std::move(error)};
  return {std::move(capture), {}};
}

}  // namespace vxl::platform
