// A small game for the process tests. It reports on standard error what its frames see of the
// keyboard and the mouse's left button, one line per change, with the frame's number; with
// VXL_PROBE=box in its environment it first shows an error box and says when the box has gone.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/Video.hpp"
#include "vxl/Input.hpp"
#include "vxl/System.hpp"
#include "vxl/Window.hpp"

using namespace vxl;

namespace {

void Say(const char* text, int count, int frame) {
  std::fprintf(stderr, "probe: %s %d at frame %d\n", text, count, frame);
  std::fflush(stderr);
}

}  // namespace

void Main() {
  if (const char* mode = std::getenv("VXL_PROBE"); mode && std::strcmp(mode, "box") == 0) {
    std::fprintf(stderr, "probe: box shown\n");
    platform::ShowMessageBox("probe box", "Voxil probe");
    std::fprintf(stderr, "probe: box closed\n");
  }
  bool focused = false;
  int frame = 0;
  struct Watched {
    Key key;
    const char* clicked;
    const char* released;
    int clicks = 0, releases = 0;
  };
  Watched watched[] = {{KeyP, "P clicked", "P released"}, {KeyLButton, "LButton clicked", "LButton released"}};
  while (System::Update()) {
    ++frame;
    if (Window::Focused() && !focused) std::fprintf(stderr, "probe: focused\n");
    focused = Window::Focused();
    for (Watched& w : watched) {
      if (w.key.clicked()) Say(w.clicked, ++w.clicks, frame);
      if (w.key.released()) Say(w.released, ++w.releases, frame);
    }
  }
}
