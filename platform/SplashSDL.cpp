// The splash window on SDL2: a shaped window cut out by the picture's alpha, its overall opacity
// set through the window manager's opacity property (X11).
#include <SDL.h>
#include <SDL_shape.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/Splash.hpp"

namespace vxl::platform {
namespace {

// The window's background where the picture is partly transparent (a dark grey brush).
constexpr int kBackgroundGrey = 64;

class SplashSDL final : public SplashWindow {
 public:
  ~SplashSDL() override { destroy(); }

  bool create(const std::uint8_t* bgra, std::int32_t width, std::int32_t height) override {
    if (window_ || !bgra || width <= 0 || height <= 0) return false;
    window_ = SDL_CreateShapedWindow("", 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height),
                                     SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS | SDL_WINDOW_SKIP_TASKBAR);
    if (!window_) {
      std::fprintf(stderr, "SDL splash window: %s\n", SDL_GetError());
      return false;
    }
    width_ = width;
    height_ = height;
    if (!makeSoftwareSurface()) {
      destroy();
      return false;
    }
    pixels_.assign(bgra, bgra + static_cast<std::size_t>(width) * height * 4);
    if (!applyShape()) {
      destroy();
      return false;
    }
    return true;
  }

  void show(std::int32_t x, std::int32_t y, std::int32_t alpha) override {
    if (!window_) return;
    if (!(SDL_GetWindowFlags(window_) & SDL_WINDOW_SHOWN)) SDL_ShowWindow(window_);
    placeAndFade(x, y, alpha < 0 ? 0 : alpha > 255 ? 255 : alpha);
    // An unmapped X window keeps no contents: the picture goes in after the window is shown,
    // and again on every change, since nothing else repaints it.
    paint();
  }

  void pump() override {
    if (window_) SDL_PumpEvents();
  }

  void destroy() override {
    if (!window_) return;
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    pixels_.clear();
  }

 private:
  // Left to itself SDL would back the window's surface by a GL renderer, recreating the window
  // and making a context of its own current on this thread, which holds the engine's context
  // during start-up. The splash is drawn in memory instead.
  bool makeSoftwareSurface() {
    const char* previous = SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    const std::string kept = previous ? previous : "";
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    const bool made = SDL_GetWindowSurface(window_) != nullptr;
    if (previous)
      SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, kept.c_str());
    else
      SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    if (!made) std::fprintf(stderr, "SDL splash surface: %s\n", SDL_GetError());
    return made;
  }

  // Pixels of alpha 0 are left out of the window's shape; every other pixel is part of it.
  bool applyShape() {
    std::vector<std::uint8_t> rgba(pixels_.size());
    for (std::size_t i = 0; i < pixels_.size(); i += 4) {
      rgba[i] = rgba[i + 1] = rgba[i + 2] = 255;
      rgba[i + 3] = pixels_[i + 3];
    }
    SDL_Surface* shape = SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), width_, height_, 32, width_ * 4,
                                                            SDL_PIXELFORMAT_RGBA32);
    if (!shape) return false;
    SDL_WindowShapeMode mode{};
    mode.mode = ShapeModeBinarizeAlpha;
    mode.parameters.binarizationCutoff = 1;
    const bool shaped = SDL_SetWindowShape(window_, shape, &mode) == 0;
    if (!shaped) std::fprintf(stderr, "SDL splash shape: %s\n", SDL_GetError());
    SDL_FreeSurface(shape);
    return shaped;
  }

  // The premultiplied picture over the background: c' + (255 - a) * grey / 255.
  void paint() {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface) return;
    SDL_LockSurface(surface);
    const int w = surface->w < width_ ? surface->w : width_;
    const int h = surface->h < height_ ? surface->h : height_;
    for (int y = 0; y < h; ++y) {
      auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
      for (int x = 0; x < w; ++x) {
        const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
        const int under = (255 - p[3]) * kBackgroundGrey / 255;
        row[x] = SDL_MapRGB(surface->format, static_cast<Uint8>(p[2] + under), static_cast<Uint8>(p[1] + under),
                            static_cast<Uint8>(p[0] + under));
      }
    }
    SDL_UnlockSurface(surface);
    SDL_UpdateWindowSurface(window_);
  }

  // On X the window is moved and its opacity written directly and synchronously: SDL defers the
  // move of a window it has just shown, and deletes the opacity property at full opacity,
  // where every step should stay visible to the window manager (0..255 on 0..0xFFFFFFFF).
  void placeAndFade(std::int32_t x, std::int32_t y, std::int32_t alpha) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window_, &info) || info.subsystem != SDL_SYSWM_X11) {
      SDL_SetWindowPosition(window_, x, y);
      SDL_SetWindowOpacity(window_, alpha / 255.0f);
      return;
    }
    Display* display = info.info.x11.display;
    const ::Window xwindow = info.info.x11.window;
    XMoveWindow(display, xwindow, x, y);
    const Atom opacity = XInternAtom(display, "_NET_WM_WINDOW_OPACITY", False);
    const unsigned long value = static_cast<unsigned long>(alpha) * 0xFFFFFFFFul / 255ul;
    XChangeProperty(display, xwindow, opacity, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&value), 1);
    XSync(display, False);
  }

  SDL_Window* window_ = nullptr;
  std::int32_t width_ = 0, height_ = 0;
  std::vector<std::uint8_t> pixels_;
};

}  // namespace

std::unique_ptr<SplashWindow> CreateSplashWindow() {
  if (!(SDL_WasInit(SDL_INIT_VIDEO) & SDL_INIT_VIDEO)) return nullptr;
  return std::make_unique<SplashSDL>();
}

}  // namespace vxl::platform
