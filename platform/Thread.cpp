#include "platform/Thread.hpp"

#include <SDL_thread.h>

#include "platform/UiCalls.hpp"

#include <chrono>
#include <system_error>

namespace vxl::platform {

Thread::~Thread() { join(); }

bool Thread::start(std::function<void()> entry) {
  if (thread_.joinable()) return false;
  running_->store(true, std::memory_order_release);
  try {
    thread_ = std::thread([flag = running_, entry = std::move(entry)] {
      entry();
      SDL_TLSCleanup();  // SDL's per-thread storage (its error text) of a thread it did not make
      flag->store(false, std::memory_order_release);
      UiCalls::Wake();  // the UI thread serves until the main thread has ended
    });
  } catch (const std::system_error&) {
    running_->store(false, std::memory_order_release);
    return false;
  }
  return true;
}

void Thread::join() {
  if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

void SleepMilliseconds(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace vxl::platform
