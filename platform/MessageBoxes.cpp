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

BoxAnswer UnansweredBox(BoxButtons buttons) {
  switch (buttons) {
    case BoxButtons::Ok: return BoxAnswer::Ok;
    case BoxButtons::OkCancel: return BoxAnswer::Cancel;
    case BoxButtons::YesNo: return BoxAnswer::No;
  }
  return BoxAnswer::Ok;
}

void ShowMessageBox(const std::string& text, const std::string& caption) {
  AskMessageBox(text, caption, BoxButtons::Ok, BoxIcon::Error);
}

BoxAnswer AskMessageBox(const std::string& text, const std::string& caption, BoxButtons buttons, BoxIcon icon) {
  std::fprintf(stderr, "[%s] %s\n", caption.c_str(), text.c_str());
  std::fflush(stderr);
  if (MessageBoxesGoToStderr()) return UnansweredBox(buttons);
  // Where the desktop's box cannot be shown, SDL shows it from a forked process, which would
  // inherit any lock the GL warm-up holds at that moment (the loader's, the allocator's) and
  // wait on it for ever.
  StopGpuWarmUp();
  // The window system is the UI thread's alone; a box asked for by the main thread is shown
  // there (the main thread waits for it, as it would for its own box).
  Video* video = &GetVideo();
  BoxAnswer answer = UnansweredBox(buttons);
  UiCalls::Call([&] { answer = video->askMessageBox(text, caption, buttons, icon); });
  return answer;
}

}  // namespace vxl::platform
