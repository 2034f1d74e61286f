#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/PlayField.hpp"

namespace game {
namespace {

using vxl::Circle;
using vxl::Point;
using vxl::Rect;
using vxl::Vec2;

constexpr std::int32_t kArea = 480;
constexpr std::int32_t kWindowHeight = 480;

FrameResult Frame(Field& f, PlayKeys keys = {}) { return PlayFrame(f, kArea, kWindowHeight, keys); }

// A field in play with the ball in flight at `ball`, moving by `velocity`, and `blocks` in
// building order. Blocks far away in the top-right corner keep more than 60 % of the stage
// standing, so the speed stays 4.
Field InFlight(Vec2 ball, Vec2 velocity, std::vector<Rect> blocks = {}) {
  Field f;
  f.ballHeld = false;
  f.ball = {ball, kBallRadius};
  f.velocity = velocity;
  f.blocks = std::move(blocks);
  for (int i = 0; i < 20; ++i) f.blocks.push_back({460, 60 + i, 1, 1});
  f.blockCount = static_cast<std::uint32_t>(f.blocks.size());
  return f;
}

void ExpectVelocity(const Field& f, Vec2 expected) {
  EXPECT_NEAR(f.velocity.x, expected.x, 1e-9);
  EXPECT_NEAR(f.velocity.y, expected.y, 1e-9);
}

TEST(PlayField, StageStartsWithTheBallOnThePaddleUntilLaunched) {
  Stage stage;
  stage.cells = {true};
  Field f;
  f.score = 777;
  StartStage(f, stage);
  EXPECT_EQ(f.blocks, std::vector<Rect>{Rect(0, 60, 40, 20)});
  Frame(f);
  EXPECT_EQ(f.paddle, Rect(210, 395, 60, 10));
  EXPECT_EQ(f.ball, Circle(240, 392, 8));
  Frame(f, {.right = true});
  EXPECT_EQ(f.ball.x, 240);  // placed before the paddle moves
  Frame(f);
  EXPECT_EQ(f.ball, Circle(250, 392, 8));
  Frame(f, {.launch = true});
  EXPECT_TRUE(!f.ballHeld);
  EXPECT_EQ(f.ball.y, 392);  // moving from the next frame on
  for (double y : {388.0, 384.0, 380.0}) {
    Frame(f);
    EXPECT_EQ(f.ball, Circle(250, y, 8));
  }
  EXPECT_EQ(f.score, 777u);
}

TEST(PlayField, PaddleStaysInTheFieldAndBothArrowsCancel) {
  Field f;
  for (int i = 0; i < 40; ++i) Frame(f, {.left = true});
  EXPECT_EQ(f.paddle.x, 0);
  Frame(f, {.left = true, .right = true});
  EXPECT_EQ(f.paddle.x, 0);
  for (int i = 0; i < 60; ++i) Frame(f, {.right = true});
  EXPECT_EQ(f.paddle.x, kArea - kPaddleWidth);
}

// The block (100, 100, 40, 20) and a ball that reaches it after one move.
struct BounceCase {
  const char* name;
  Vec2 ball, velocity;
  double signX, signY;  // the sign each component of the velocity has afterwards
};

class BlockBounce : public ::testing::TestWithParam<BounceCase> {};

TEST_P(BlockBounce, ReversesTheComponentOfTheEdgeHit) {
  Field f = InFlight(GetParam().ball, GetParam().velocity, {{100, 100, 40, 20}});
  const FrameResult result = Frame(f);
  EXPECT_TRUE(result.blockHit);
  EXPECT_EQ(f.blocks.size(), 20u);
  EXPECT_EQ(std::signbit(f.velocity.x), GetParam().signX < 0) << f.velocity.x;
  EXPECT_EQ(std::signbit(f.velocity.y), GetParam().signY < 0) << f.velocity.y;
  EXPECT_NEAR(std::hypot(f.velocity.x, f.velocity.y), 4.0, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Edges, BlockBounce,
    ::testing::Values(BounceCase{"FromBelow", {120, 130}, {1, -4}, 1, 1},
                      BounceCase{"FromAbove", {120, 88}, {1, 4}, 1, -1},
                      BounceCase{"LeftSideOnly", {88, 110}, {4, -0.5}, -1, -1},
                      BounceCase{"RightSideOnly", {151, 110}, {-4, -0.5}, 1, -1},
                      BounceCase{"BottomAndSideReverseOnlyVertically", {92, 127}, {4, -4}, 1, 1}),
    [](const ::testing::TestParamInfo<BounceCase>& info) { return std::string(info.param.name); });

TEST(PlayField, BallInsideABlockKeepsItsCourse) {
  Field f = InFlight({150, 154}, {0, -4}, {{100, 100, 100, 100}});
  EXPECT_TRUE(Frame(f).blockHit);
  ExpectVelocity(f, {0, -4});
  EXPECT_EQ(f.blocks.size(), 20u);
}

TEST(PlayField, OnlyTheFirstOfTwoBlocksTouchedIsHit) {
  Field f = InFlight({140, 130}, {0, -4}, {{100, 100, 40, 20}, {140, 100, 40, 20}});
  Frame(f);
  EXPECT_EQ(f.blocks.front(), Rect(140, 100, 40, 20));
  EXPECT_EQ(f.blocks.size(), 21u);
}

// Puts a block just above the ball's next place and plays one frame.
void HitABlock(Field& f) {
  f.ballHeld = false;
  f.ball = {240, 200, kBallRadius};
  f.velocity = {0, -4};
  f.blocks.insert(f.blocks.begin(), Rect{220, 170, 40, 20});
  ASSERT_TRUE(Frame(f).blockHit);
}

TEST(PlayField, BlocksScoreMoreUntilThePaddleIsTouched) {
  Field f = InFlight({0, 0}, {0, 0});
  std::vector<std::uint32_t> gains;
  auto hit = [&] {
    const std::uint32_t before = f.score;
    HitABlock(f);
    gains.push_back(f.score - before);
  };
  hit(), hit(), hit();
  // Landing on the paddle starts the count again.
  f.ball = {240, 383, kBallRadius};
  f.velocity = {0, 4};
  Frame(f);
  EXPECT_EQ(f.combo, 0);
  hit(), hit();
  // A lost ball does not.
  f.ball = {400, 478, kBallRadius};
  f.velocity = {0, 4};
  Frame(f);
  EXPECT_EQ(f.lives, 1);
  Frame(f);  // back on the paddle
  hit();
  EXPECT_EQ(gains, (std::vector<std::uint32_t>{120, 140, 160, 120, 140, 160}));
}

TEST(PlayField, HeldBallDoesNotLandOnThePaddle) {
  Field f = InFlight({400, 478}, {0, 4});
  f.combo = 3;
  Frame(f);  // lost, still falling
  ASSERT_TRUE(f.ballHeld);
  Frame(f);  // placed on the paddle, overlapping it
  Frame(f);
  EXPECT_EQ(f.combo, 3);
  ExpectVelocity(f, {0, 4});
  Frame(f, {.launch = true});
  ExpectVelocity(f, {0, -4});
}

TEST(PlayField, PaddleAngleGrowsWithTheDistanceFromItsCentre) {
  struct Case {
    double x;
    Vec2 velocity;
  };
  // Paddle centre 240; 24 pixels right of it the direction is (3, -4).
  for (const Case& c : {Case{240, {0, -4}}, Case{264, {2.4, -3.2}}, Case{216, {-2.4, -3.2}}}) {
    Field f = InFlight({c.x, 383}, {0, 4});
    f.combo = 5;
    Frame(f);
    ExpectVelocity(f, c.velocity);
    EXPECT_EQ(f.combo, 0);
  }
}

TEST(PlayField, SpeedRisesAsTheStageEmpties) {
  const std::pair<std::size_t, double> cases[] = {{100, 4}, {61, 4}, {60, 6}, {31, 6}, {30, 8}, {0, 8}};
  for (const auto& [left, speed] : cases) EXPECT_EQ(SpeedFor(left, 100), speed) << left;

  // The speed changes in the frame the block goes, and a stage of thousands of blocks counts them all.
  Stage stage;
  stage.blockSize = {8, 8};
  stage.cells.assign(CellCountOf(stage) - 1, true);
  Field f;
  StartStage(f, stage);
  ASSERT_EQ(f.blockCount, 3599u);
  HitABlock(f);
  EXPECT_EQ(f.speed, 4.0);
  f.blocks.resize(1080);
  HitABlock(f);
  EXPECT_EQ(f.speed, 6.0);
  ExpectVelocity(f, {0, 6});
}

TEST(PlayField, ThirdLostBallEndsTheGameWithHalfTheScore) {
  Field f = InFlight({400, 478}, {0, 4});
  f.paddlePos.x = 30;
  f.score = 1001;
  auto drop = [&] {
    f.ballHeld = false;
    f.ball = {400, 478, kBallRadius};
    f.velocity = {0, 4};
    return Frame(f).outcome;
  };
  for (int lives : {1, 0}) {
    EXPECT_EQ(drop(), PlayOutcome::Continue);
    EXPECT_EQ(f.lives, lives);
    EXPECT_TRUE(f.ballHeld);
  }
  EXPECT_EQ(drop(), PlayOutcome::GameOver);
  EXPECT_EQ(f.score, 500u);
}

TEST(PlayField, ClearingAddsAThousandPerSpareBall) {
  for (int lives : {2, 0}) {
    Field f;
    f.lives = lives;
    f.blockCount = 1;
    f.blocks.insert(f.blocks.begin(), Rect{220, 170, 40, 20});
    f.ballHeld = false;
    f.ball = {240, 200, kBallRadius};
    f.velocity = {0, -4};
    EXPECT_EQ(Frame(f).outcome, PlayOutcome::Cleared);
    EXPECT_EQ(f.score, 120u + 1000u * lives);
  }
  Field empty;
  StartStage(empty, Stage{.cells = {}});
  EXPECT_EQ(Frame(empty).outcome, PlayOutcome::Cleared);
}

TEST(PlayField, StageBlocksFollowTheCells) {
  Stage stage;
  stage.area = {120, 40};
  stage.cells = {true, false, true, false, true};  // the sixth cell is missing: empty
  Field f;
  StartStage(f, stage);
  EXPECT_EQ(f.blocks, (std::vector<Rect>{{0, 60, 40, 20}, {80, 60, 40, 20}, {40, 80, 40, 20}}));
  EXPECT_EQ(f.blockCount, 3u);
  EXPECT_EQ(f.paddlePos, Point(60, 400));
  EXPECT_EQ(f.lives, 2);
}

}  // namespace
}  // namespace game
