#include "platform/GpuWarmUp.hpp"

#include <X11/Xlib.h>
#include <dlfcn.h>

#include <cstdlib>
#include <thread>

namespace vxl::platform {
namespace {

using ChooseFBConfig = void* (*)(Display*, int, const int*, int*);

std::thread gWarmUp;
Display* gDisplay = nullptr;  // written by the warm-up thread, read after joining it

// Asking for the screen's frame-buffer configurations makes GLX load the screen's driver. The
// library handle is kept, so that the driver stays loaded after this connection closes.
void LoadDriver() {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return;
  if (void* glx = dlopen("libGLX.so.0", RTLD_LAZY | RTLD_LOCAL)) {
    if (auto choose = reinterpret_cast<ChooseFBConfig>(dlsym(glx, "glXChooseFBConfig"))) {
      int count = 0;
      if (void* configs = choose(display, DefaultScreen(display), nullptr, &count)) XFree(configs);
    }
  }
  gDisplay = display;
}

}  // namespace

void StartGpuWarmUp() {
  const char* display = std::getenv("DISPLAY");
  if (gWarmUp.joinable() || !display || !*display) return;
  try {
    gWarmUp = std::thread(LoadDriver);
  } catch (...) {
    // Without the thread the driver loads when the window is made, as it would anyway.
  }
}

void FinishGpuWarmUp() {
  if (gWarmUp.joinable()) gWarmUp.join();
  if (gDisplay) XCloseDisplay(gDisplay);
  gDisplay = nullptr;
}

}  // namespace vxl::platform
