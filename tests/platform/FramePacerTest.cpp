// Frame pacing: a fixed timeline at the display's rate when the swap does not wait.
#include <gtest/gtest.h>

#include "platform/FramePacer.hpp"

namespace vxl::platform {
namespace {

using Clock = FramePacer::Clock;
using std::chrono::milliseconds;

TEST(FramePacerTest, UnknownOrOddRefreshRatesMeanSixtyHertz) {
  for (int hz : {0, -1, 1, 23, 501, 100000}) EXPECT_EQ(FramePacer(hz).refreshHz(), 60) << hz;
  EXPECT_EQ(FramePacer(75).refreshHz(), 75);
  EXPECT_NEAR(std::chrono::duration<double>(FramePacer(60).interval()).count(), 1.0 / 60, 1e-9);
}

TEST(FramePacerTest, KeepsAFixedTimelineWhenFramesAreFast) {
  FramePacer pacer(50);  // 20 ms
  const Clock::time_point start{Clock::duration(1'000'000'000)};
  EXPECT_EQ(pacer.nextDeadline(start), Clock::time_point{});  // the timeline starts now
  // Presents that return early wait for the next point of the timeline, not "now + interval".
  EXPECT_EQ(pacer.nextDeadline(start + milliseconds(1)), start + milliseconds(20));
  EXPECT_EQ(pacer.nextDeadline(start + milliseconds(25)), start + milliseconds(40));
}

// A late frame is not caught up: the timeline restarts from it, so the frames after a stall
// keep the display's pace instead of rushing through the points they missed.
TEST(FramePacerTest, ALateFrameRestartsTheTimelineFromNow) {
  FramePacer pacer(50);  // 20 ms
  const Clock::time_point start{Clock::duration(1'000'000'000)};
  pacer.nextDeadline(start);
  struct Case {
    int lateBy;  // ms after the point the frame was due
  };
  Clock::time_point due = start + milliseconds(20);
  for (const Case c : {Case{10}, Case{0}, Case{1}, Case{30}, Case{500}, Case{3000}}) {
    const Clock::time_point now = due + milliseconds(c.lateBy);
    // The frame due at `due` presented only now: no wait, and the next deadline is one
    // interval on from now, never a point that has already passed.
    EXPECT_EQ(pacer.nextDeadline(now), Clock::time_point{}) << c.lateBy;
    EXPECT_EQ(pacer.nextDeadline(now + milliseconds(1)), now + milliseconds(20)) << c.lateBy;
    due = now + milliseconds(40);
  }
}

// A rate the game chose: its own interval, kept within 1 to 1000 frames a second, and paced even
// when the swap is seen to wait (those waits are the display's, not the game's rate).
TEST(FramePacerTest, AChosenRateIsPacedAtItsOwnInterval) {
  for (const auto& [asked, kept] : {std::pair{30, 30}, {144, 144}, {0, 1}, {-5, 1}, {5000, 1000}})
    EXPECT_EQ(FramePacer::AtRate(asked).refreshHz(), kept) << asked;
  FramePacer pacer = FramePacer::AtRate(25);  // 40 ms
  EXPECT_TRUE(pacer.pacing());
  Clock::time_point now{Clock::duration(1'000'000'000)};
  EXPECT_EQ(pacer.nextDeadline(now), Clock::time_point{});
  // Every present comes back well after its deadline, as behind a swap that waits: still paced.
  for (int i = 1; i <= 2 * FramePacer::kSlowPresentsToTrust; ++i) {
    const Clock::time_point deadline = pacer.nextDeadline(now + milliseconds(1));
    ASSERT_EQ(deadline, now + milliseconds(40)) << i;
    now = deadline + milliseconds(50);
    EXPECT_EQ(pacer.nextDeadline(now), Clock::time_point{}) << i;  // late: the timeline restarts
    EXPECT_TRUE(pacer.pacing());
  }
}

// Frames that each take 1 ms after a 500 ms stall: every one of them waits for its deadline.
TEST(FramePacerTest, FramesAfterAStallWaitForTheirDeadlines) {
  FramePacer pacer(60);
  Clock::time_point now{Clock::duration(1'000'000'000)};
  for (int i = 0; i < 10; ++i) {
    const Clock::time_point deadline = pacer.nextDeadline(now);
    now = (deadline == Clock::time_point{} ? now : deadline) + milliseconds(1);
  }
  now += milliseconds(500);
  const Clock::time_point stallEnd = now;
  int withoutWaiting = 0;
  for (int i = 0; i < 40; ++i) {
    const Clock::time_point deadline = pacer.nextDeadline(now);
    if (deadline == Clock::time_point{}) ++withoutWaiting;
    EXPECT_TRUE(deadline == Clock::time_point{} || deadline > now);
    now = (deadline == Clock::time_point{} ? now : deadline) + milliseconds(1);
  }
  EXPECT_EQ(withoutWaiting, 1);  // the stalled frame itself
  EXPECT_GE(now - stallEnd, 39 * pacer.interval());
}

TEST(FramePacerTest, TrustedVsyncIsDistrustedOnlyAfterRepeatedFastPresents) {
  FramePacer pacer(60, /*vsyncHonoured=*/true);
  Clock::time_point now{Clock::duration(1'000'000'000)};
  // A real vertical sync: presents one refresh apart never trigger pacing.
  for (int i = 0; i < 100; ++i) {
    EXPECT_EQ(pacer.nextDeadline(now), Clock::time_point{});
    now += milliseconds(17);
  }
  EXPECT_FALSE(pacer.pacing());
  // A swap that returns at once, as under Xvfb: pacing takes over.
  int fast = 0;
  while (!pacer.pacing() && fast < 50) {
    now += milliseconds(1);
    pacer.nextDeadline(now);
    ++fast;
  }
  EXPECT_TRUE(pacer.pacing());
  // The first of them comes a full interval after the last slow one.
  EXPECT_EQ(fast, FramePacer::kFastPresentsToDistrust + 1);
}

// A real vertical sync with the odd early return (a late frame the driver caught up): one in
// every hundred presents, over far more than ten of them in all.
TEST(FramePacerTest, ScatteredEarlyReturnsNeverTurnPacingOn) {
  FramePacer pacer(60, /*vsyncHonoured=*/true);
  Clock::time_point now{Clock::duration(1'000'000'000)};
  for (int i = 1; i <= 3000; ++i) {
    now += i % 100 == 0 ? milliseconds(2) : milliseconds(17);
    EXPECT_EQ(pacer.nextDeadline(now), Clock::time_point{}) << "present " << i;
  }
  EXPECT_FALSE(pacer.pacing());
}

// The swap stopped waiting for a while (a compositor restarting, say) and then waits again:
// paced presents coming back late for a stretch hand the pacing back to the swap.
TEST(FramePacerTest, PacingSwitchesBackOffWhenTheSwapWaitsAgain) {
  FramePacer pacer(50, /*vsyncHonoured=*/true);
  Clock::time_point now{Clock::duration(1'000'000'000)};
  pacer.nextDeadline(now);
  while (!pacer.pacing()) pacer.nextDeadline(now += milliseconds(1));
  // Paced: each present is waited for, then the (now waiting) swap returns 15 ms later.
  int paced = 0;
  while (pacer.pacing() && paced < 100) {
    const Clock::time_point deadline = pacer.nextDeadline(now);
    now = (deadline == Clock::time_point{} ? now : deadline) + milliseconds(15);
    ++paced;
  }
  EXPECT_FALSE(pacer.pacing());
  EXPECT_LE(paced, FramePacer::kSlowPresentsToTrust + 2);
  // And a swap that stops waiting once more is paced again.
  for (int i = 0; i < FramePacer::kFastPresentsToDistrust + 1; ++i) pacer.nextDeadline(now += milliseconds(1));
  EXPECT_TRUE(pacer.pacing());
}

}  // namespace
}  // namespace vxl::platform
