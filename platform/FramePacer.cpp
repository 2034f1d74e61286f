#include "platform/FramePacer.hpp"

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
  if (deadline_ == Clock::time_point{} || now - (deadline_ + interval_) > kMaxLag)
    deadline_ = now;  // start (or restart) the timeline
  else
    deadline_ += interval_;
  return deadline_ > now ? deadline_ : Clock::time_point{};
}

void FramePacer::afterPresent() {
  const Clock::time_point deadline = nextDeadline(Clock::now());
  if (deadline == Clock::time_point{}) return;
  if (deadline - Clock::now() > kSpin) std::this_thread::sleep_until(deadline - kSpin);
  while (Clock::now() < deadline) std::this_thread::yield();
}

}  // namespace vxl::platform
