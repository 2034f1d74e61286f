#include "platform/UiCalls.hpp"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace vxl::platform::UiCalls {
namespace {

struct Pending {
  const std::function<void()>* fn;
  bool done = false;
};

std::mutex gMutex;
std::condition_variable gDone;  // callers wait on it
// The UI thread sleeps in poll() on it (and on the display connection); a write wakes it. Made
// once for the process, before any signal handler can use it, and kept.
std::atomic<int> gWakeFd{-1};
static_assert(std::atomic<int>::is_always_lock_free);
std::deque<Pending*> gQueue;
std::thread::id gUiThread;
bool gServing = false;

}  // namespace

void BindToThisThread() {
  if (gWakeFd.load() < 0) gWakeFd.store(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
  std::lock_guard lock(gMutex);
  gUiThread = std::this_thread::get_id();
  gServing = true;
}

bool OnUiThread() {
  std::lock_guard lock(gMutex);
  return gUiThread == std::this_thread::get_id();
}

void Call(const std::function<void()>& fn) {
  std::unique_lock lock(gMutex);
  if (!gServing || gUiThread == std::this_thread::get_id()) {
    lock.unlock();
    fn();
    return;
  }
  Pending pending{&fn};
  gQueue.push_back(&pending);
  Wake();
  gDone.wait(lock, [&] { return pending.done; });
}

int Serve() {
  int count = 0;
  std::unique_lock lock(gMutex);
  while (!gQueue.empty()) {
    Pending* pending = gQueue.front();
    gQueue.pop_front();
    lock.unlock();
    (*pending->fn)();
    lock.lock();
    pending->done = true;
    ++count;
  }
  if (count) gDone.notify_all();
  return count;
}

void WaitForWork(int ms, int fd) {
  {
    std::lock_guard lock(gMutex);
    if (!gQueue.empty()) return;
  }
  const int wakeFd = gWakeFd.load();
  pollfd fds[2] = {{wakeFd, POLLIN, 0}, {fd, POLLIN, 0}};
  // A failed poll (EINTR from a signal, say) only ends this wait early.
  poll(fds, fd >= 0 ? 2 : 1, ms);
  std::uint64_t count = 0;
  if (fds[0].revents & POLLIN) (void)!read(wakeFd, &count, sizeof count);
}

void Wake() { WakeFromSignal(); }

void WakeFromSignal() {
  const int fd = gWakeFd.load();
  const std::uint64_t one = 1;
  if (fd >= 0) (void)!write(fd, &one, sizeof one);
}

void StopServing() {
  {
    std::lock_guard lock(gMutex);
    gServing = false;  // from now on callers run their work themselves
  }
  Serve();  // and what was queued before still gets done
}

}  // namespace vxl::platform::UiCalls
