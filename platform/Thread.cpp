#include "platform/Thread.hpp"

#include <SDL_thread.h>

#include "platform/UiCalls.hpp"

#include <chrono>
#include <system_error>

namespace vxl::platform {

Thread::~Thread() { join(); }

bool Thread::start(std::function<void()> entry) {
  if (m_thread.joinable()) return false;
  m_running->store(true, std::memory_order_release);
  try {
    m_thread = std::thread([flag = m_running, entry = std::move(entry)] {
      entry();
      SDL_TLSCleanup();  // SDL's per-thread storage (its error text) of a thread it did not make
      flag->store(false, std::memory_order_release);
      UiCalls::Wake();  // the UI thread serves until the main thread has ended
    });
  } catch (const std::system_error&) {
    m_running->store(false, std::memory_order_release);
    return false;
  }
  return true;
}

void Thread::join() {
  if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id()) m_thread.join();
}

void SleepMilliseconds(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace vxl::platform
