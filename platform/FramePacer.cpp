#include "platform/FramePacer.hpp"

#include <thread>

namespace vxl::platform {

FramePacer::FramePacer(int refreshHz, bool vsyncHonoured)
    : refreshHz_(refreshHz >= 24 && refreshHz <= 500 ? refreshHz : 60),
      interval_(std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / refreshHz_))),
      pacing_(!vsyncHonoured) {}

FramePacer::Clock::time_point FramePacer::nextDeadline(Clock::time_point now) {
  if (!pacing_) {
    // Trust the swap until it keeps returning well within one refresh interval.
    if (lastPresent_ != Clock::time_point{} && now - lastPresent_ < interval_ / 2 &&
        ++fastPresents_ >= kFastPresentsToDistrust)
      pacing_ = true;
    lastPresent_ = now;
    if (!pacing_) return {};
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
