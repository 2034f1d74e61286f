#include "platform/FramePacer.hpp"

#include <algorithm>
#include <thread>

namespace vxl::platform {

FramePacer::FramePacer(int refreshHz, bool vsyncHonoured)
    : refreshHz_(refreshHz >= 24 && refreshHz <= 500 ? refreshHz : 60),
      interval_(std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / refreshHz_))),
      pacing_(!vsyncHonoured) {}

FramePacer::Clock::time_point FramePacer::nextDeadline(Clock::time_point now) {
  const bool fast = lastPresent_ != Clock::time_point{} && now - lastPresent_ < interval_ / 2;
  lastPresent_ = now;
  if (!pacing_) {
    // Trust the swap until it keeps returning well within one refresh interval.
    fastPresents_ = fast ? fastPresents_ + 1 : 0;
    if (fastPresents_ < kFastPresentsToDistrust) return {};
    pacing_ = distrusted_ = true;
    slowPresents_ = 0;
    deadline_ = {};
  } else if (distrusted_ && deadline_ != Clock::time_point{}) {
    // The swap after a paced wait came back well after the deadline: it waited for the display.
    slowPresents_ = now - deadline_ > interval_ / 2 ? slowPresents_ + 1 : 0;
    if (slowPresents_ >= kSlowPresentsToTrust) {
      pacing_ = distrusted_ = false;
      fastPresents_ = 0;
      return {};
    }
  }
  if (deadline_ == Clock::time_point{} || deadline_ + interval_ <= now) {
    deadline_ = now;  // start, or restart after a late frame: no deadline lies in the past
    return {};
  }
  deadline_ += interval_;
  return deadline_;
}

void FramePacer::afterPresent() {
  const Clock::time_point deadline = nextDeadline(Clock::now());
  if (deadline == Clock::time_point{}) return;
  const bool coarse = sleepLateness_ > kCoarseSleep;
  const Clock::time_point wake = coarse ? deadline - sleepLateness_ : deadline;
  if (wake > Clock::now()) {
    std::this_thread::sleep_until(wake);
    // A coarse clock makes every wake-up late; a busy machine only some. The figure is the
    // least lateness of the last few sleeps, so that passing load does not turn spinning on.
    const Clock::duration late = Clock::now() - wake;
    windowBest_ = sleepsInWindow_ == 0 ? late : std::min(windowBest_, late);
    if (++sleepsInWindow_ == kSleepsPerWindow) {
      sleepLateness_ = windowBest_;
      sleepsInWindow_ = 0;
    }
  }
  while (Clock::now() < deadline) std::this_thread::yield();
}

}  // namespace vxl::platform
