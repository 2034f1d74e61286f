// Message boxes that never hang an unattended run: on standard error always, and in a box
// where there is a display to show one on.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/GpuWarmUp.hpp"
#include "platform/UiCalls.hpp"
#include "platform/Video.hpp"

namespace vxl::platform {
namespace {

bool MessageBoxesGoToStderr() {
  const char* setting = std::getenv("VOXIL_MESSAGE_BOX");
  if (setting && std::strcmp(setting, "stderr") == 0) return true;
  return !VideoReady() || std::strcmp(GetVideo().name(), "null") == 0;
}

}  // namespace

void ShowMessageBox(const std::string& text, const std::string& caption) {
  std::fprintf(stderr, "[%s] %s\n", caption.c_str(), text.c_str());
  std::fflush(stderr);
  if (MessageBoxesGoToStderr()) return;
  // SDL shows the box from a forked process, which would inherit any lock the GL warm-up
  // holds at that moment (the loader's, the allocator's) and wait on it for ever.
  StopGpuWarmUp();
  // The window system is the UI thread's alone; a box asked for by the main thread is shown
  // there (the main thread waits for it, as it would for its own box).
  Video* video = &GetVideo();
  UiCalls::Call([&] { video->showMessageBox(text, caption); });
}

}  // namespace vxl::platform
