// Choice of the window-system driver, stop requests (signals, a lost display), and message
// boxes that never hang an unattended run.
#include "platform/Video.hpp"

#include <semaphore.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/GpuWarmUp.hpp"
#include "platform/UiCalls.hpp"

namespace vxl::platform {
namespace {

std::unique_ptr<Video> gVideo;
bool gVideoReady = false;

bool MessageBoxesGoToStderr() {
  const char* setting = std::getenv("VOXIL_MESSAGE_BOX");
  if (setting && std::strcmp(setting, "stderr") == 0) return true;
  return !gVideo || !gVideoReady || std::strcmp(gVideo->name(), "null") == 0;
}

// ---- Stop requests ----
// Written by the signal handler: lock-free atomics and a semaphore only.
std::atomic<int> gSignalled{0};
// 0: connected; 1: lost, not yet taken by the UI thread; 2: lost and taken (reported once).
std::atomic<int> gDisplayLost{0};
std::atomic<bool> gWatching{false};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);

struct StopWatch {
  std::mutex mutex;
  std::condition_variable ended;
  bool watching = false;
  bool runOver = false;
  int graceMs = 1000;
  sem_t raised{};  // posted by every request, and by the end of the run
  std::thread guard;
  struct sigaction previousInt {}, previousTerm{}, previousPipe{};

  // However the process ends, the guard's thread ends with it: a thread still joinable when
  // it is destroyed would abort the process.
  ~StopWatch() { StopWatchingStopRequests(); }
};
StopWatch gStop;

void OnStopSignal(int number) {
  gSignalled.store(number, std::memory_order_relaxed);
  sem_post(&gStop.raised);
  UiCalls::WakeFromSignal();
  // A second signal of the kind is not asked politely again: it ends the process at once.
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigaction(number, &fallback, nullptr);
}

// Waits for the first request; from then on the run has its grace period to end. A run that
// is stuck (Main no longer updating, a thread blocked on a dead display connection) cannot
// end itself, so it is ended here.
void GuardTheEnd() {
  while (sem_wait(&gStop.raised) != 0 && errno == EINTR) {
  }
  // A box waiting for its button would hold the UI thread, and with it the run, until the
  // grace period ran out: it is closed, and the run ends the normal way.
  std::unique_lock lock(gStop.mutex);
  if (!gStop.runOver) CloseMessageBoxes();
  if (gStop.ended.wait_for(lock, std::chrono::milliseconds(gStop.graceMs), [] { return gStop.runOver; })) return;
  static const char kText[] = "Voxil: the run did not end after a stop request; ending the process.\n";
  (void)!write(STDERR_FILENO, kText, sizeof kText - 1);
  _exit(255);
}

}  // namespace

constexpr VideoDriver kVideoDrivers[] = {
    {"SDL2", CreateSdlVideo},
    {"null", CreateNullVideo},
};

std::span<const VideoDriver> VideoDrivers() { return kVideoDrivers; }

bool SelectVideo(std::string_view name) {
  if (gVideo) return gVideoReady;
  const auto driver = std::find_if(std::begin(kVideoDrivers), std::end(kVideoDrivers),
                                   [&](const VideoDriver& d) { return name == d.name; });
  if (driver == std::end(kVideoDrivers)) {
    std::fprintf(stderr, "Voxil: there is no video driver named \"%.*s\".\n", static_cast<int>(name.size()),
                 name.data());
    return false;
  }
  gVideo = driver->create();
  gVideoReady = gVideo->init();
  if (!gVideoReady) std::fprintf(stderr, "Voxil: no display could be opened.\n");
  return gVideoReady;
}

void UseVideo(std::unique_ptr<Video> video) {
  gVideo = std::move(video);
  gVideoReady = gVideo && gVideo->init();
}

Video& GetVideo() {
  if (gVideo) return *gVideo;
  static const std::unique_ptr<Video> unselected = CreateNullVideo();
  return *unselected;
}

bool VideoReady() { return gVideo && gVideoReady; }

void ReleaseVideo() {
  gVideo.reset();
  gVideoReady = false;
}

BoxAnswer UnansweredBox(BoxButtons buttons) {
  switch (buttons) {
    case BoxButtons::Ok: return BoxAnswer::Ok;
    case BoxButtons::OkCancel: return BoxAnswer::Cancel;
    case BoxButtons::YesNo: return BoxAnswer::No;
  }
  return BoxAnswer::Ok;
}

void ShowMessageBox(const std::string& text, const std::string& caption) {
  AskMessageBox(text, caption, BoxButtons::Ok, BoxIcon::Error);
}

BoxAnswer AskMessageBox(const std::string& text, const std::string& caption, BoxButtons buttons, BoxIcon icon) {
  std::fprintf(stderr, "[%s] %s\n", caption.c_str(), text.c_str());
  std::fflush(stderr);
  if (MessageBoxesGoToStderr()) return UnansweredBox(buttons);
  // Where the desktop's box cannot be shown, SDL shows it from a forked process, which would
  // inherit any lock the GL warm-up holds at that moment (the loader's, the allocator's) and
  // wait on it for ever.
  StopGpuWarmUp();
  // The window system is the UI thread's alone; a box asked for by the main thread is shown
  // there (the main thread waits for it, as it would for its own box).
  Video* video = gVideo.get();
  BoxAnswer answer = UnansweredBox(buttons);
  UiCalls::Call([&] { answer = video->askMessageBox(text, caption, buttons, icon); });
  return answer;
}

void WatchStopRequests(int graceMs) {
  std::lock_guard lock(gStop.mutex);
  if (gStop.watching) return;
  gSignalled = 0;
  gDisplayLost = 0;
  gStop.watching = true;
  gWatching = true;
  gStop.runOver = false;
  gStop.graceMs = graceMs;
  sem_init(&gStop.raised, 0, 0);
  gStop.guard = std::thread(GuardTheEnd);
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, &gStop.previousInt);
  sigaction(SIGTERM, &action, &gStop.previousTerm);
  // A write to a display connection whose server has gone raises SIGPIPE, and its default
  // ends the process before Xlib can tell the connection broke. Ignored, the write fails and
  // the loss is reported and ends the run like any other stop request.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, &gStop.previousPipe);
}

void StopWatchingStopRequests() {
  std::thread guard;
  {
    std::lock_guard lock(gStop.mutex);
    if (!gStop.watching) return;
    gStop.watching = false;
    gWatching = false;
    gStop.runOver = true;
    sigaction(SIGINT, &gStop.previousInt, nullptr);
    sigaction(SIGTERM, &gStop.previousTerm, nullptr);
    sigaction(SIGPIPE, &gStop.previousPipe, nullptr);
    guard = std::move(gStop.guard);
  }
  gStop.ended.notify_all();
  sem_post(&gStop.raised);
  if (guard.joinable()) guard.join();
  sem_destroy(&gStop.raised);
}

StopRequest TakeStopRequest() {
  int lost = 1;
  if (gDisplayLost.compare_exchange_strong(lost, 2)) return StopRequest::DisplayLost;
  if (gSignalled.exchange(0) != 0) return StopRequest::Signal;
  return StopRequest::Nothing;
}

bool DisplayLost() { return gDisplayLost.load(std::memory_order_relaxed) != 0; }

void ReportDisplayLost() {
  int connected = 0;
  if (!gDisplayLost.compare_exchange_strong(connected, 1)) return;
  // Said at once: the UI thread, which logs it, may itself be stuck on the dead connection.
  static const char kText[] = "Voxil: the connection to the display was lost.\n";
  (void)!write(STDERR_FILENO, kText, sizeof kText - 1);
  if (gWatching) sem_post(&gStop.raised);
  UiCalls::WakeFromSignal();
}

}  // namespace vxl::platform
