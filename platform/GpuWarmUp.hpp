#pragma once
// Loading the GL driver and the first shader compilation and draw take a large share of the
// start-up (Mesa's driver, with LLVM, tens of milliseconds). They start on a thread of their own
// as soon as the engine starts, on a display connection and a context of their own, so that
// they overlap the rest of the start-up; the engine's window and context then find the driver
// loaded and its compiler started.
namespace vxl::platform {

void StartGpuWarmUp();
// Waits for the warm-up to end: before the device is created, which may change the
// environment the driver reads.
void JoinGpuWarmUp();
// Lets the warm-up's context and connection go, after the device's own context exists (whose
// compiler would otherwise be the one started again).
void EndGpuWarmUp();

}  // namespace vxl::platform
