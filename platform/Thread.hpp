#pragma once
// Threads whose running state can be polled, and sleeping.
#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace vxl::platform {

// A thread started once. `running()` is true from a successful start until the entry function
// has returned (it stands in for polling a thread's exit code).
class Thread {
 public:
  Thread() = default;
  Thread(const Thread&) = delete;
  Thread& operator=(const Thread&) = delete;
  ~Thread();  // joins: the owner decides when that is safe

  bool start(std::function<void()> entry);  // false when the system cannot create a thread
  bool running() const { return m_running->load(std::memory_order_acquire); }
  void join();

 private:
  std::thread m_thread;
  std::shared_ptr<std::atomic<bool>> m_running = std::make_shared<std::atomic<bool>>(false);
};

void SleepMilliseconds(int ms);

}  // namespace vxl::platform
