#pragma once
// Loading the GL driver and the first shader compilation and draw take a large share of the
// start-up (Mesa's driver, with LLVM, tens of milliseconds). They start on a thread of their own
// as soon as the engine starts, on a display connection and a context of their own, so that
// they overlap the rest of the start-up; the engine's window and context then find the driver
// loaded and its compiler started.
namespace vxl::platform {

void StartGpuWarmUp();
// Waits until the driver is loaded and its compiler started: before the device is created,
// which may change the environment the driver reads.
void AwaitGpuWarmUp();
// Lets the warm-up's context and connection go, on its own thread, once the first frame is
// presented: the device's context has then compiled its programs while the driver's compiler
// was still up (it ends with the last context that used it). Returns at once; cheap to repeat.
void ReleaseGpuWarmUp();
// Lets them go and waits for the warm-up's thread to end: before the process forks (a message
// box), when the start-up fails and when the engine shuts down.
void StopGpuWarmUp();
// Whether the warm-up still holds its context and connection (from its start until its thread
// has let them go).
bool GpuWarmUpHeld();

}  // namespace vxl::platform
