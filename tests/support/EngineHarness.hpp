#pragma once
// Runs the whole engine inside a test: start-up on the calling thread (the process's first
// thread, as in the program), `body` on the engine's main thread, then shutdown.
#include <functional>

namespace vxl::test {

// Returns RunEngine's exit code. Failed expectations inside `body` are reported by GoogleTest
// as usual.
int RunEngineWith(std::function<void()> body);

}  // namespace vxl::test
