#pragma once
// The splash window shown during start-up (slot 4). All of it runs on the UI thread, which made
// the window and alone may destroy it.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/SplashWindow.hpp"
#include "vxl/Image.hpp"

namespace vxl {

class IVoxilSplash {
 public:
  virtual ~IVoxilSplash() = default;
  // Loads "engine/splash.png" and shows it centred; false when there is no picture or it cannot
  // be shown (start-up goes on without it).
  virtual bool init() = 0;
  // Shows the picture at opacity `alpha` (0..255), then sleeps `milliseconds`. Does nothing when
  // no splash is shown.
  virtual void setAlpha(int milliseconds, int alpha) = 0;
  // Removes the splash, fading it out first unless `immediate`. Harmless when none is shown.
  virtual void close(bool immediate) = 0;
};

class CSplash final : public IVoxilSplash {
 public:
  ~CSplash() override;
  bool init() override;
  void setAlpha(int milliseconds, int alpha) override;
  void close(bool immediate) override;

 private:
  std::int32_t m_width = 0;
  std::int32_t m_height = 0;
  std::unique_ptr<platform::SplashWindow> m_window;
  bool m_shown = false;
};

// The picture as the splash window takes it: B, G, R, A per pixel, each colour multiplied by
// alpha / 255 and truncated.
std::vector<std::uint8_t> PremultipliedBGRA(const Image& image);

std::unique_ptr<IVoxilSplash> CreateSplash();

}  // namespace vxl
