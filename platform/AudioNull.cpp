// The mixer of a machine where no output, not even a silent one, could be opened. Voices accept
// everything and have always played to their end.
#include "platform/Audio.hpp"

namespace vxl::platform {
namespace {

class NullVoice final : public Voice {
 public:
  bool start() override { return true; }
  bool stop() override { return true; }
  bool flush() override { return true; }
  bool submit(const VoiceBuffer&) override { return true; }
  VoiceState state() override { return {}; }
  bool setChannelVolumes(float, float) override { return true; }
  bool setFrequencyRatio(float) override { return true; }
};

class NullAudio final : public Audio {
 public:
  const char* name() const override { return "null"; }
  std::string deviceName() const override { return "なし"; }
  std::uint32_t deviceSampleRate() const override { return 0; }
  std::uint32_t deviceChannels() const override { return 0; }
  std::unique_ptr<Voice> createVoice(std::uint32_t, float) override { return std::make_unique<NullVoice>(); }
  bool setMasterVolume(float) override { return true; }
  std::unique_ptr<Stream> createStream(std::uint32_t, StreamFill) override { return nullptr; }
};

}  // namespace

std::unique_ptr<Audio> CreateNullAudio() { return std::make_unique<NullAudio>(); }

}  // namespace vxl::platform
