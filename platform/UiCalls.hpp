#pragma once
// Work that the main thread hands to the UI thread, which alone may touch the window system.
#include <functional>

namespace vxl::platform::UiCalls {

// Marks the calling thread as the UI thread.
void BindToThisThread();
bool OnUiThread();

// Runs `fn` on the UI thread and waits for it; runs it at once when called there, or when no
// UI thread is serving (before start-up or after shutdown).
void Call(const std::function<void()>& fn);

// UI thread: runs every waiting call. Returns how many ran.
int Serve();
// UI thread: sleeps up to `ms` milliseconds, waking early when a call arrives or Wake() is
// called, or when `fd` (a display connection; -1 for none) has something to read.
void WaitForWork(int ms, int fd = -1);
// Any thread: the UI thread's wait ends now (or its next one at once), so that it looks at
// the request box, the main thread's end and the window again.
void Wake();
// The same from a signal handler (async-signal-safe).
void WakeFromSignal();
// UI thread: stop serving; later calls run on their caller's thread.
void StopServing();

}  // namespace vxl::platform::UiCalls
