#pragma once
// Runs the whole engine inside a test: start-up on the calling thread (the process's first
// thread, as in the program), `body` on the engine's main thread, then shutdown.
#include <functional>
#include <string>

#include "platform/Gpu.hpp"

namespace vxl::test {

// Returns RunEngine's exit code. Failed expectations inside `body` are reported by GoogleTest
// as usual.
int RunEngineWith(std::function<void()> body);

// Frames a display test waits for an X event to arrive (3 s at 60 Hz).
inline constexpr int kEventPatience = 180;

// Inside a running engine: shows the window, gives it the keyboard focus and runs frames until
// the engine sees it focused. Returns the window's X id.
std::string FocusedWindow();

// Inside a running engine: runs frames (`eachFrame` after each update) until `done` holds after
// one; false when it never did within kEventPatience frames or the run ended.
bool FramesUntil(const std::function<bool()>& done, const std::function<void()>& eachFrame = [] {});

// Inside a running engine: records `draw`, presents the frame and returns it as presented.
platform::FrameImage PresentedFrame(const std::function<void()>& draw);

}  // namespace vxl::test
