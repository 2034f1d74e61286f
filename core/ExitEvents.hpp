#pragma once
// The exit-event word: one process-wide atomic that the window thread sets bits in and the
// frame update reads. See vxl::ExitEvent for the bits.
#include <cstdint>

namespace vxl::ExitEvents {

// Back to 0, for a new engine.
void Reset();
// Sets `bits`, unless an exit has been requested already. Any thread.
void Report(std::int32_t bits);
// Sets the exit-requested bit. Any thread.
void RequestExit();

struct Decision {
  std::int32_t read = 0;    // the word as it was read
  std::int32_t ending = 0;  // the bits of it that end the run (mask or exit requested)
};
// Reads the word. When nothing in it ends the run, clears exactly the bits read (a bit
// reported after the read survives); otherwise leaves the word as it is, so the end is final.
Decision Check(std::int32_t mask);

// "System::Update() : ExitEvent ..." for the first ending bit, in the order 0x1, 0x2, 0x4,
// 0x8, 0x10, 0x20, then the exit-requested bit. Empty when `ending` has none of them.
const char* Describe(std::int32_t ending);

}  // namespace vxl::ExitEvents
