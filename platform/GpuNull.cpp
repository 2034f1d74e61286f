// A graphics device that draws into memory, for the window-less video driver: clears fill a
// pixel buffer, read-backs return it, presents keep the display's pace.
#include <algorithm>
#include <cmath>

#include "platform/FramePacer.hpp"
#include "platform/Gpu.hpp"

namespace vxl::platform {
namespace {

std::uint8_t ToByte(float v) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

class GpuNull final : public Gpu {
 public:
  bool init(Video& video, std::int32_t width, std::int32_t height) override {
    pacer_ = FramePacer(video.display().refreshHz, false);
    resize(width, height);
    return true;
  }
  std::string description() const override { return "null (no display)"; }
  bool attachThisThread() override { return true; }
  void detachThisThread() override {}

  void resize(std::int32_t width, std::int32_t height) override {
    frame_.width = std::max(width, 0);
    frame_.height = std::max(height, 0);
    frame_.rgba.assign(static_cast<std::size_t>(frame_.width) * frame_.height * 4, 0);
  }

  void clear(float r, float g, float b, float a) override {
    const std::uint8_t px[4] = {ToByte(r), ToByte(g), ToByte(b), ToByte(a)};
    for (std::size_t i = 0; i < frame_.rgba.size(); i += 4) std::copy(px, px + 4, &frame_.rgba[i]);
  }

  bool readFrame(FrameImage& out) override {
    out = frame_;
    return true;
  }

  bool present() override {
    pacer_.afterPresent();
    return true;
  }
  bool pacing() const override { return pacer_.pacing(); }

 private:
  FrameImage frame_;
  FramePacer pacer_;
};

}  // namespace

std::unique_ptr<Gpu> CreateNullGpu() { return std::make_unique<GpuNull>(); }

}  // namespace vxl::platform
