// The request box between the main thread and the UI thread, with two real threads.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "core/Notifier.hpp"

namespace vxl {
namespace {

TEST(NotifierTest, IdleBoxHasNothingPendingAndIsReady) {
  CNotifier box;
  EXPECT_EQ(box.pendingRequest(), Request::None);
  EXPECT_TRUE(box.poll().ready);
}

TEST(NotifierTest, PostedRequestIsPendingUntilCompleted) {
  CNotifier box;
  box.post(Request::ShowMessageBox);
  EXPECT_EQ(box.pendingRequest(), Request::ShowMessageBox);
  EXPECT_FALSE(box.poll().ready);
  box.complete(7);
  EXPECT_EQ(box.pendingRequest(), Request::None);
  const PollResult result = box.poll();
  EXPECT_TRUE(result.ready);
  EXPECT_EQ(result.value, 7);
}

// The main thread never reads a result before the UI thread has stored it, and never reads a
// stale one: each request's answer is derived from its code.
TEST(NotifierTest, EveryAnswerReachesThePosterAcrossThreads) {
  CNotifier box;
  constexpr int kRequests = 5000;
  std::atomic<bool> stop{false};
  std::thread uiThread([&] {
    while (!stop) {
      const Request code = box.pendingRequest();
      if (code != Request::None) box.complete(static_cast<std::int32_t>(code) * 10 + 3);
    }
  });
  int wrong = 0;
  for (int i = 0; i < kRequests; ++i) {
    const std::int32_t code = 2 + i % 7;
    box.post(static_cast<Request>(code));
    PollResult result;
    while (!(result = box.poll()).ready) std::this_thread::yield();
    wrong += result.value != code * 10 + 3;
  }
  stop = true;
  uiThread.join();
  EXPECT_EQ(wrong, 0);
}

}  // namespace
}  // namespace vxl
