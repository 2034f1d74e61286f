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

TEST(FramePacerTest, ASlowFrameIsCaughtUpButALongStallRestartsTheTimeline) {
  FramePacer pacer(50);
  const Clock::time_point start{Clock::duration(1'000'000'000)};
  pacer.nextDeadline(start);
  // 30 ms late: no wait now nor for the next frame (its point, 40 ms, has passed too); the
  // timeline keeps its points, so the one after waits for 60 ms.
  EXPECT_EQ(pacer.nextDeadline(start + milliseconds(50)), Clock::time_point{});
  EXPECT_EQ(pacer.nextDeadline(start + milliseconds(51)), Clock::time_point{});
  EXPECT_EQ(pacer.nextDeadline(start + milliseconds(52)), start + milliseconds(60));
  // More than a second behind: start again from now.
  const Clock::time_point stalled = start + milliseconds(3000);
  EXPECT_EQ(pacer.nextDeadline(stalled), Clock::time_point{});
  EXPECT_EQ(pacer.nextDeadline(stalled + milliseconds(2)), stalled + milliseconds(20));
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

}  // namespace
}  // namespace vxl::platform
