#pragma once
// Keeps presentation at the display's rate when the driver does not wait for vertical sync
// (Xvfb, some drivers): the game's speed is defined per frame.
#include <chrono>
#include <cstdint>

namespace vxl::platform {

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;

  // Presents arriving faster than half the refresh interval this many times in a row mean that
  // the swap does not wait for the display, even if setting the swap interval said it would.
  // Scattered early returns (a late frame caught up by the driver) say nothing about the swap.
  static constexpr int kFastPresentsToDistrust = 10;
  // While pacing a swap that was distrusted: this many presents in a row that came back more
  // than half an interval after the paced deadline mean the swap waits for the display again,
  // and the second wait on top of it is dropped.
  static constexpr int kSlowPresentsToTrust = 10;
  // A sleep that comes back later than this after its deadline (measured) marks a clock too
  // coarse to sleep by alone: the last stretch before a deadline is then spun. Finer lateness
  // does not add up, as the timeline is fixed.
  static constexpr std::chrono::microseconds kCoarseSleep{1000};

  // refreshHz outside 24..500 (unknown, or a virtual display's odd figure) means 60.
  explicit FramePacer(int refreshHz = 60, bool vsyncHonoured = false);
  // Paces at a rate the game chose (1 to 1000 frames a second), whatever the swap does: its
  // waits, where it makes any, come on top of the pacer's only when the rate is above the
  // display's.
  static FramePacer AtRate(int framesPerSecond);

  // The deadline to wait for after a present that returned at `now`; Clock::time_point{} when
  // no wait is needed. Advances the fixed timeline; a present that comes when the next point
  // has passed already restarts the timeline from now (a stalled game goes on at its pace
  // rather than hurrying through the frames it missed).
  Clock::time_point nextDeadline(Clock::time_point now);
  // Calls nextDeadline() and waits for it: sleeps, and spins the last stretch only when
  // sleeps have been seen to come back coarsely late.
  void afterPresent();

  bool pacing() const { return m_pacing; }
  Clock::duration interval() const { return m_interval; }
  int refreshHz() const { return m_refreshHz; }

 private:
  int m_refreshHz;
  Clock::duration m_interval;
  bool m_pacing;
  bool m_distrusted = false;  // pacing because the swap was seen not to wait
  int m_fastPresents = 0;     // in a row
  int m_slowPresents = 0;     // in a row, while distrusted
  Clock::time_point m_lastPresent{};
  Clock::time_point m_deadline{};
  // How late sleeps come back after their deadline: the least of the last window of them.
  static constexpr int kSleepsPerWindow = 16;
  Clock::duration m_sleepLateness{};
  Clock::duration m_windowBest{};
  int m_sleepsInWindow = 0;
};

}  // namespace vxl::platform
