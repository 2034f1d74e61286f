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

#include "platform/SplashWindow.hpp"

namespace vxl::platform {
namespace {

// The window's background where the picture is partly transparent (a dark grey brush).
constexpr int kBackgroundGrey = 64;

class SplashSDL final : public SplashWindow {
 public:
  ~SplashSDL() override { destroy(); }

  bool create(const std::uint8_t* bgra, std::int32_t width, std::int32_t height) override {
    if (m_window || !bgra || width <= 0 || height <= 0) return false;
    m_window = SDL_CreateShapedWindow("", 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height),
                                     SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS | SDL_WINDOW_SKIP_TASKBAR);
    if (!m_window) {
      std::fprintf(stderr, "SDL splash window: %s\n", SDL_GetError());
      return false;
    }
    m_width = width;
    m_height = height;
    if (!makeSoftwareSurface()) {
      destroy();
      return false;
    }
    m_pixels.assign(bgra, bgra + static_cast<std::size_t>(width) * height * 4);
    if (!applyShape()) {
      destroy();
      return false;
    }
    return true;
  }

  void show(std::int32_t x, std::int32_t y, std::int32_t alpha) override {
    if (!m_window) return;
    if (!(SDL_GetWindowFlags(m_window) & SDL_WINDOW_SHOWN)) SDL_ShowWindow(m_window);
    placeAndFade(x, y, alpha < 0 ? 0 : alpha > 255 ? 255 : alpha);
    // An unmapped X window keeps no contents: the picture goes in after the window is shown,
    // and again on every change, since nothing else repaints it.
    paint();
  }

  void pump() override {
    if (m_window) SDL_PumpEvents();
  }

  void destroy() override {
    if (!m_window) return;
    SDL_DestroyWindow(m_window);
    m_window = nullptr;
    m_painted = nullptr;
    m_pixels.clear();
  }

 private:
  // Left to itself SDL would back the window's surface by a GL renderer, recreating the window
  // and making a context of its own current on this thread, which holds the engine's context
  // during start-up. The splash is drawn in memory instead.
  bool makeSoftwareSurface() {
    const char* previous = SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    const std::string kept = previous ? previous : "";
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    const bool made = SDL_GetWindowSurface(m_window) != nullptr;
    if (previous)
      SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, kept.c_str());
    else
      SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    if (!made) std::fprintf(stderr, "SDL splash surface: %s\n", SDL_GetError());
    return made;
  }

  // Pixels of alpha 0 are left out of the window's shape; every other pixel is part of it.
  bool applyShape() {
    std::vector<std::uint8_t> rgba(m_pixels.size());
    for (std::size_t i = 0; i < m_pixels.size(); i += 4) {
      rgba[i] = rgba[i + 1] = rgba[i + 2] = 255;
      rgba[i + 3] = m_pixels[i + 3];
    }
    SDL_Surface* shape = SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), m_width, m_height, 32, m_width * 4,
                                                            SDL_PIXELFORMAT_RGBA32);
    if (!shape) return false;
    SDL_WindowShapeMode mode{};
    mode.mode = ShapeModeBinarizeAlpha;
    mode.parameters.binarizationCutoff = 1;
    const bool shaped = SDL_SetWindowShape(m_window, shape, &mode) == 0;
    if (!shaped) std::fprintf(stderr, "SDL splash shape: %s\n", SDL_GetError());
    SDL_FreeSurface(shape);
    return shaped;
  }

  // The premultiplied picture over the background: c' + (255 - a) * grey / 255. The surface
  // keeps what was written into it: after the first time only the upload is done again.
  void paint() {
    SDL_Surface* surface = SDL_GetWindowSurface(m_window);
    if (!surface) return;
    if (surface == m_painted) {
      SDL_UpdateWindowSurface(m_window);
      return;
    }
    SDL_LockSurface(surface);
    const int w = surface->w < m_width ? surface->w : m_width;
    const int h = surface->h < m_height ? surface->h : m_height;
    for (int y = 0; y < h; ++y) {
      auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
      for (int x = 0; x < w; ++x) {
        const std::uint8_t* p = &m_pixels[(static_cast<std::size_t>(y) * m_width + x) * 4];
        const int under = (255 - p[3]) * kBackgroundGrey / 255;
        row[x] = SDL_MapRGB(surface->format, static_cast<Uint8>(p[2] + under), static_cast<Uint8>(p[1] + under),
                            static_cast<Uint8>(p[0] + under));
      }
    }
    SDL_UnlockSurface(surface);
    SDL_UpdateWindowSurface(m_window);
    m_painted = surface;
  }

  // On X the window is moved and its opacity written directly and synchronously: SDL defers the
  // move of a window it has just shown, and deletes the opacity property at full opacity,
  // where every step should stay visible to the window manager (0..255 on 0..0xFFFFFFFF).
  void placeAndFade(std::int32_t x, std::int32_t y, std::int32_t alpha) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(m_window, &info) || info.subsystem != SDL_SYSWM_X11) {
      SDL_SetWindowPosition(m_window, x, y);
      SDL_SetWindowOpacity(m_window, alpha / 255.0f);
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

  SDL_Window* m_window = nullptr;
  std::int32_t m_width = 0, m_height = 0;
  std::vector<std::uint8_t> m_pixels;
  const SDL_Surface* m_painted = nullptr;  // the window surface the picture is in
};

}  // namespace

std::unique_ptr<SplashWindow> CreateSplashWindow() {
  if (!(SDL_WasInit(SDL_INIT_VIDEO) & SDL_INIT_VIDEO)) return nullptr;
  return std::make_unique<SplashSDL>();
}

}  // namespace vxl::platform
