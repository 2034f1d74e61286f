#pragma once
// Display tests check that they ran on the real thing: the engine selects no in-memory driver
// by itself, but a test that passes on one would prove nothing about the screen.
#include <string>

namespace vxl::test {

// Inside a running engine (RunEngineWith's body, or after start-up in the same process): the
// window is an SDL window on X11, so the GPU layer drives it with OpenGL.
void ExpectRealGlDriver();

// For a program run as a child process: its log names the X11 video driver and an OpenGL
// device other than the null one.
void ExpectRealGlDriverInLog(const std::string& programLog);

}  // namespace vxl::test
