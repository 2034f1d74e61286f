#include <gtest/gtest.h>

#include <cstdlib>

#include "LogTestSupport.hpp"
#include "core/Profiler.hpp"

namespace vxl {
namespace {

using namespace test;

TEST(Profiler, FramesPerSecondCountsWholeOneSecondWindows) {
  // Start just before the millisecond clock wraps: the windows go on across it.
  for (const std::uint32_t start : {5000u, 0xFFFFFE00u}) {
    CProfiler profiler;
    EXPECT_EQ(profiler.fps(), 0);
    profiler.tickAt(start);
    EXPECT_EQ(profiler.fps(), 1);  // the first tick closes the window that began at time 0
    for (int frame = 1; frame < 60; ++frame) {
      profiler.tickAt(start + static_cast<std::uint32_t>(frame * 1000 / 60));
      EXPECT_EQ(profiler.fps(), 1) << frame;
    }
    profiler.tickAt(start + 1000);
    EXPECT_EQ(profiler.fps(), 60) << start;
    profiler.tickAt(start + 2500);
    EXPECT_EQ(profiler.fps(), 1);
  }
}

TEST(Profiler, AWindowLastsExactlyOneThousandMilliseconds) {
  CProfiler profiler;
  profiler.tickAt(7000);
  profiler.tickAt(7999);
  EXPECT_EQ(profiler.fps(), 1);
  profiler.tickAt(8000);
  EXPECT_EQ(profiler.fps(), 2);
}

class ProfilerChurn : public testing::Test {
 protected:
  void SetUp() override { setenv("VOXIL_MESSAGE_BOX", "stderr", 1); }

  // One frame: `created` creations and `released` releases, then the check.
  bool frame(int created, int released) {
    for (int i = 0; i < created; ++i) profiler.countCreated();
    for (int i = 0; i < released; ++i) profiler.countReleased();
    return profiler.checkAssetChurn();
  }

  CProfiler profiler;
};

TEST_F(ProfilerChurn, ThirtyFramesOfCreatingAndReleasingEndTheRun) {
  for (int i = 1; i < 30; ++i) ASSERT_TRUE(frame(1, 2)) << i;
  std::string errors = StderrOf([&] { EXPECT_FALSE(frame(3, 1)); });
  const std::string text =
      "アセットの生成と破棄を大量に繰り返しています。コードが間違っている可能性があります。"
      "この動作が意図的であり、アプリを終了させたくない場合は engine/config.ini の [Asset] "
      "bEnableWarning を false に設定してください。";
  EXPECT_TRUE(Contains(errors, "[0] " + text + "\n")) << errors;
  // The box has the same text, broken into lines that fit the screen (80 columns when no
  // window tells its width).
  const std::string boxText = WrapForBox(text, BoxColumnsFor(0));
  EXPECT_NE(boxText, text);
  EXPECT_TRUE(Contains(errors, "[Voxil アセットエラー] " + boxText + "\n")) << errors;
}

TEST_F(ProfilerChurn, OnlyBothInEveryFrameCount) {
  for (int i = 0; i < 100; ++i) ASSERT_TRUE(frame(1, 0));
  for (int i = 0; i < 100; ++i) ASSERT_TRUE(frame(0, 1));
  // A quiet frame among the last 30 starts the count again.
  for (int i = 0; i < 29; ++i) ASSERT_TRUE(frame(1, 1));
  ASSERT_TRUE(frame(0, 1));
  for (int i = 0; i < 29; ++i) ASSERT_TRUE(frame(1, 1)) << i;
  StderrOf([&] { EXPECT_FALSE(frame(1, 1)); });
}

}  // namespace
}  // namespace vxl
