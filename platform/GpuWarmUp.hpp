#pragma once
// Loading the GL driver takes a large share of the start-up (Mesa's, with LLVM, tens of
// milliseconds). It starts on a thread of its own as soon as the engine starts, on a display
// connection of its own, so that it overlaps the rest of the start-up; the window and its GL
// context then find the driver's libraries loaded already.
namespace vxl::platform {

void StartGpuWarmUp();
// Waits for the warm-up to end and lets its connection go; before the device is created,
// which may change the environment the driver reads.
void FinishGpuWarmUp();

}  // namespace vxl::platform
