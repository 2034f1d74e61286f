// The exit-event word: what ends the run, what is discarded, and that the end is final.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "core/ExitEvents.hpp"
#include "vxl/System.hpp"

namespace vxl {
namespace {

// Every test starts from a reset, because the exit-event word is shared state reached through
// static calls, and an ending word would otherwise carry over into the next test.
class ExitEventsTest : public ::testing::Test {
 protected:
  void SetUp() override { ExitEvents::Reset(); }
};

TEST_F(ExitEventsTest, MaskedEventsEndTheRunWithTheTextOfTheFirstBit) {
  struct Case {
    std::int32_t reported;
    std::int32_t mask;
    const char* text;  // empty: the run goes on
  };
  // The table also fixes a ranking among masked bits: with CloseButton and EscapeKey both set, the
  // text names CloseButton; with EscapeKey and AnyKey under the default mask, it names EscapeKey.
  // LeftClick and Unfocus lie outside the default mask, and a zero mask ends nothing, not even
  // CloseButton.
  const Case cases[] = {
      {ExitEvent::EscapeKey | ExitEvent::AnyKey, ExitEvent::DefaultMask, "System::Update() : ExitEvent EscapeKey"},
      {ExitEvent::EscapeKey | ExitEvent::AnyKey, ExitEvent::AnyKey, "System::Update() : ExitEvent AnyKey"},
      {ExitEvent::CloseButton | ExitEvent::EscapeKey, ExitEvent::DefaultMask, "System::Update() : ExitEvent CloseButton"},
      {ExitEvent::LeftClick, ExitEvent::DefaultMask, ""},
      {ExitEvent::Unfocus, ExitEvent::DefaultMask, ""},
      {ExitEvent::RightClick, ExitEvent::RightClick | ExitEvent::Unfocus, "System::Update() : ExitEvent RightClick"},
      {ExitEvent::Unfocus, ExitEvent::Unfocus, "System::Update() : ExitEvent Unfocus"},
      {ExitEvent::LeftClick, ExitEvent::LeftClick, "System::Update() : ExitEvent LeftClick"},
      {ExitEvent::CloseButton, 0, ""},
  };
  for (const Case& c : cases) {
    // Each case needs its own reset, since an ending word stays in place for every later check.
    ExitEvents::Reset();
    ExitEvents::Report(c.reported);
    const ExitEvents::Decision decision = ExitEvents::Check(c.mask);
    // Whatever the mask, the read returns the whole word that was reported.
    EXPECT_EQ(decision.read, c.reported);
    EXPECT_STREQ(ExitEvents::Describe(decision.ending), c.text) << "reported " << c.reported;
  }
}

TEST_F(ExitEventsTest, UnmaskedBitsAreDiscardedAtTheNextCheck) {
  ExitEvents::Report(ExitEvent::LeftClick);
  ExitEvents::Report(ExitEvent::Unfocus);
  EXPECT_EQ(ExitEvents::Check(ExitEvent::DefaultMask).read, ExitEvent::LeftClick | ExitEvent::Unfocus);
  // The first check returned the unmasked bits and also cleared them, so this second check reads
  // nothing.
  EXPECT_EQ(ExitEvents::Check(ExitEvent::DefaultMask).read, 0);
}

TEST_F(ExitEventsTest, ReportingTwiceReadsAsOnce) {
  ExitEvents::Report(ExitEvent::CloseButton);
  // Reports are OR-ed into the word, so a duplicate bit reads as a single one.
  ExitEvents::Report(ExitEvent::CloseButton);
  EXPECT_EQ(ExitEvents::Check(ExitEvent::DefaultMask).read, ExitEvent::CloseButton);
}

TEST_F(ExitEventsTest, AnEndingWordStaysSoEveryLaterCheckEndsToo) {
  ExitEvents::Report(ExitEvent::CloseButton | ExitEvent::LeftClick);
  for (int i = 0; i < 3; ++i) {
    const ExitEvents::Decision decision = ExitEvents::Check(ExitEvent::DefaultMask);
    // The word is not cleared when it ends the run, so later checks keep returning the same read
    // and the same ending.
    EXPECT_EQ(decision.read, ExitEvent::CloseButton | ExitEvent::LeftClick);
    EXPECT_EQ(decision.ending, ExitEvent::CloseButton);
  }
}

TEST_F(ExitEventsTest, ExitRequestBlocksLaterReportsAndEndsWhateverTheMask) {
  ExitEvents::RequestExit();
  ExitEvents::Report(ExitEvent::CloseButton);
  // The read holds only ExitRequested: the CloseButton report after the request never got in, and
  // the check ends the run even under a zero mask.
  const ExitEvents::Decision decision = ExitEvents::Check(0);
  EXPECT_EQ(decision.read, ExitEvent::ExitRequested);
  EXPECT_STREQ(ExitEvents::Describe(decision.ending), "System::Update() : ExitEvent System::Exit() called");
}

// A bit reported by another thread while checks run is never lost: the reporter waits until a
// check has seen each report before making the next one, and gives up (a loss) after a second.
TEST_F(ExitEventsTest, ReportsFromAnotherThreadAreNotLost) {
  constexpr int kReports = 20000;
  std::atomic<int> seen{0};
  std::atomic<bool> done{false};
  int lost = 0;
  std::thread reporter([&] {
    // The loop stops after the first timeout. Only this thread writes `lost`, and the main thread
    // reads it after the join.
    for (int i = 0; i < kReports && lost == 0; ++i) {
      ExitEvents::Report(ExitEvent::LeftClick);
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
      // This busy-wait holds the next report back until some check has returned this one. A check
      // that cleared the bit without returning it would leave `seen` stuck and turn into a loss.
      while (seen.load() <= i) {
        if (std::chrono::steady_clock::now() > deadline) {
          ++lost;
          break;
        }
      }
    }
    done = true;
  });
  while (!done)
    if (ExitEvents::Check(ExitEvent::DefaultMask).read & ExitEvent::LeftClick) ++seen;
  reporter.join();
  EXPECT_EQ(lost, 0);
  EXPECT_EQ(seen.load(), kReports);
}

}  // namespace
}  // namespace vxl
