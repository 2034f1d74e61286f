#pragma once
// The start-up splash window, as a narrow table of operations. `SplashWindowSDL.cpp` implements it on
// SDL2: a shaped (alpha-masked) borderless window whose overall opacity is the X window property
// _NET_WM_WINDOW_OPACITY. UI thread only, like every window operation.
#include <cstdint>
#include <memory>

namespace vxl::platform {

class SplashWindow {
 public:
  virtual ~SplashWindow() = default;

  // Makes the window, still hidden, the size of the picture. `bgra` holds width x height pixels,
  // 4 bytes each in the order B, G, R, A, colours premultiplied by alpha, top row first. Pixels
  // of alpha 0 are cut out of the window; the others are shown over a dark grey background.
  // False when the window system cannot make such a window.
  virtual bool create(const std::uint8_t* bgra, std::int32_t width, std::int32_t height) = 0;
  // Places the window's top-left corner on the screen, sets its opacity (0..255) and shows it.
  virtual void show(std::int32_t x, std::int32_t y, std::int32_t alpha) = 0;
  // Lets the window system handle what is waiting for the window (mapping, exposure).
  virtual void pump() = 0;
  virtual void destroy() = 0;
};

// The splash window of the SDL driver; null when SDL's video is not running (no display).
std::unique_ptr<SplashWindow> CreateSplashWindow();

}  // namespace vxl::platform
