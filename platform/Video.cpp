// Choice of the window-system driver, and message boxes that never hang an unattended run.
#include "platform/Video.hpp"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace vxl::platform {
namespace {

std::unique_ptr<Video> gVideo;

bool MessageBoxesGoToStderr() {
  const char* setting = std::getenv("VOXIL_MESSAGE_BOX");
  if (setting && std::strcmp(setting, "stderr") == 0) return true;
  return !gVideo || std::strcmp(gVideo->name(), "null") == 0;
}

}  // namespace

Video& SelectVideo() {
  if (gVideo) return *gVideo;
  gVideo = CreateSdlVideo();
  if (!gVideo->init()) {
    std::fprintf(stderr, "Voxil: no display could be opened; running without a window.\n");
    gVideo = CreateNullVideo();
    gVideo->init();
  }
  return *gVideo;
}

Video& GetVideo() { return SelectVideo(); }

void ReleaseVideo() { gVideo.reset(); }

void ShowMessageBox(const std::string& text, const std::string& caption) {
  std::fprintf(stderr, "[%s] %s\n", caption.c_str(), text.c_str());
  std::fflush(stderr);
  if (!MessageBoxesGoToStderr()) gVideo->showMessageBox(text, caption);
}

}  // namespace vxl::platform
