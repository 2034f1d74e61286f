// The 2D renderer's memory across frames: a busy frame's batches and command room are given
// back once the frames have needed much less for a while, and kept while they still need them.
// Replayed on the device that discards, so that whole frames run without a window.
#include <gtest/gtest.h>

#include "graphics/Sprite.hpp"
#include "platform/Gpu.hpp"

namespace vxl {
namespace {

const Float4 kRect{10, 10, 20, 20};
const Color kRed(255, 0, 0);
constexpr int kRectsPerBatch = 4096;  // 16384 vertices of 4

void DrawBatches(CGLSprite& s, int batches) {
  for (int i = 0; i < batches * kRectsPerBatch; ++i) s.drawRect(kRect, kRed);
}

TEST(SpriteMemory, ABusyFramesBatchesAreGivenBackAfterQuietFrames) {
  const auto gpu = platform::CreateNullGpu();
  CGLSprite s;
  ASSERT_TRUE(s.createBuffers(*gpu));
  DrawBatches(s, 6);
  ASSERT_TRUE(s.render({800, 600}));
  EXPECT_GE(s.recorder().retainedBatchCount(), 6u);
  // Quiet frames of one batch each: kept until a whole measuring run has been quiet.
  for (std::uint32_t frame = 0; frame < 2 * BatchQueue::kTrimFrames; ++frame) {
    s.drawRect(kRect, kRed);
    ASSERT_TRUE(s.render({800, 600}));
  }
  EXPECT_LE(s.recorder().retainedBatchCount(), 1u);
}

TEST(SpriteMemory, BatchesStillNeededAreKept) {
  const auto gpu = platform::CreateNullGpu();
  CGLSprite s;
  ASSERT_TRUE(s.createBuffers(*gpu));
  // Every tenth frame is busy: its batches must not be freed and reallocated in between.
  for (std::uint32_t frame = 0; frame < 3 * BatchQueue::kTrimFrames; ++frame) {
    DrawBatches(s, frame % 10 == 0 ? 3 : 0);
    ASSERT_TRUE(s.render({800, 600}));
    EXPECT_GE(s.recorder().retainedBatchCount(), 3u) << frame;
  }
}

TEST(SpriteMemory, TheCommandListShrinksBackAfterABusyFrame) {
  const auto gpu = platform::CreateNullGpu();
  CGLSprite s;
  ASSERT_TRUE(s.createBuffers(*gpu));
  // Alternating states record a command each: far more than a quiet frame's.
  for (int i = 0; i < 50000; ++i) s.setStencilValue(static_cast<std::uint8_t>(1 + i % 2));
  ASSERT_TRUE(s.render({800, 600}));
  EXPECT_GE(s.recorder().commandCapacity(), 50000u);
  for (std::uint32_t frame = 0; frame < 2 * BatchQueue::kTrimFrames; ++frame) {
    s.drawRect(kRect, kRed);
    ASSERT_TRUE(s.render({800, 600}));
  }
  EXPECT_LE(s.recorder().commandCapacity(), 4 * SpriteRecorder::kCommandReserve);
}

}  // namespace
}  // namespace vxl
