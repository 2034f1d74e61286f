// A small game for the process tests. It reports on standard error what its frames see of the
// keyboard and the mouse's left button, one line per change, with the frame's number; with
// VXL_PROBE=box in its environment it first shows an error box and says when the box has gone.
// With VXL_PROBE=pause it leaves the file "looping" in its folder at its second frame and waits,
// between two frames, for a file "go-on" before it goes on; after its loop it leaves "after-loop".
// VXL_PROBE_EXIT_MASK sets the exit-event mask.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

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

bool ProbeMode(const char* name) {
  const char* mode = std::getenv("VXL_PROBE");
  return mode && std::strcmp(mode, name) == 0;
}

// Leaves `marker`, then waits (a minute at most) for `awaited` to appear.
void PauseBetweenFrames(const char* marker, const char* awaited) {
  std::ofstream(marker) << "1";
  for (int i = 0; i < 6000 && !std::filesystem::exists(awaited); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

}  // namespace

void Main() {
  if (ProbeMode("box")) {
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
  if (const char* mask = std::getenv("VXL_PROBE_EXIT_MASK")) System::SetExitEventMask(std::atoi(mask));
  const bool pause = ProbeMode("pause");
  while (System::Update()) {
    ++frame;
    if (pause && frame == 2) PauseBetweenFrames("looping", "go-on");
    if (Window::Focused() && !focused) std::fprintf(stderr, "probe: focused\n");
    focused = Window::Focused();
    for (Watched& w : watched) {
      if (w.key.clicked()) Say(w.clicked, ++w.clicks, frame);
      if (w.key.released()) Say(w.released, ++w.releases, frame);
    }
  }
  if (pause) std::ofstream("after-loop") << frame;
}
