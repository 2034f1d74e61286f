#pragma once
// The splash window shown during start-up (slot 4).
#include <memory>

namespace vxl {

class IVoxilSplash {
 public:
  virtual ~IVoxilSplash() = default;
  // Shows the splash window; false when it cannot be shown (start-up goes on without it).
  virtual bool init() = 0;
  // Fades to `alpha` (0..255) over `delayMs`; does nothing when no splash window is shown.
  virtual void setAlpha(int delayMs, int alpha) = 0;
  // Closes the window at once, without fading. UI thread.
  virtual void close() = 0;
};

// No splash window yet: the main window is shown as soon as it exists.
class CSplash final : public IVoxilSplash {
 public:
  bool init() override { return false; }
  void setAlpha(int, int) override {}
  void close() override {}
};

std::unique_ptr<IVoxilSplash> CreateSplash();

}  // namespace vxl
