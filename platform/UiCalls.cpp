#include "platform/UiCalls.hpp"

#include <chrono>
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
std::condition_variable gWake;  // the UI thread waits on it
std::condition_variable gDone;  // callers wait on it
std::deque<Pending*> gQueue;
std::thread::id gUiThread;
bool gServing = false;

}  // namespace

void BindToThisThread() {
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
  gWake.notify_one();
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

void WaitForWork(int ms) {
  std::unique_lock lock(gMutex);
  gWake.wait_for(lock, std::chrono::milliseconds(ms), [] { return !gQueue.empty(); });
}

void StopServing() {
  {
    std::lock_guard lock(gMutex);
    gServing = false;  // from now on callers run their work themselves
  }
  Serve();  // and what was queued before still gets done
}

}  // namespace vxl::platform::UiCalls
