// The rules of play, one frame at a time.
#include "game/PlayField.hpp"

#include <cmath>

namespace game {
namespace {

using vxl::Circle;
using vxl::Line;
using vxl::Rect;
using vxl::RectF;
using vxl::Vec2;

vxl::Vec2 Scaled(Vec2 v, double length) {
  const double current = std::sqrt(v.x * v.x + v.y * v.y);
  return {v.x / current * length, v.y / current * length};
}

// Bottom and top first: a ball that touches a block's bottom and one of its sides at once
// bounces back down rather than sideways. A ball already inside the block keeps its course.
void BounceOff(const Rect& b, const Circle& ball, Vec2& velocity) {
  const double left = b.x, top = b.y, right = std::int64_t{b.x} + b.w - 1, bottom = std::int64_t{b.y} + b.h - 1;
  if (vxl::intersects(Line{{right, bottom}, {left, bottom}}, ball) ||
      vxl::intersects(Line{{left, top}, {right, top}}, ball)) {
    velocity.y = -velocity.y;
  } else if (vxl::intersects(Line{{left, bottom}, {left, top}}, ball) ||
             vxl::intersects(Line{{right, top}, {right, bottom}}, ball)) {
    velocity.x = -velocity.x;
  }
}

void MoveBall(Field& f, bool launch) {
  if (f.ballHeld) {
    f.ball.x = f.paddlePos.x;
    f.ball.y = f.paddlePos.y - f.ball.r;
    if (launch) {
      f.velocity = {0, -f.speed};
      f.ballHeld = false;  // it starts moving in the next frame
    }
    return;
  }
  f.ball.x += f.velocity.x;
  f.ball.y += f.velocity.y;
}

void MovePaddle(Field& f, std::int32_t areaWidth, const PlayKeys& keys) {
  if (keys.right) f.paddlePos.x += kPaddleStep;
  if (keys.left) f.paddlePos.x -= kPaddleStep;
  const std::int32_t half = f.paddle.w / 2;
  if (f.paddlePos.x - half < 0) {
    f.paddlePos.x = half;
  } else if (f.paddlePos.x + half > areaWidth) {
    f.paddlePos.x = areaWidth - half;
  }
  f.paddle.x = f.paddlePos.x - f.paddle.w / 2;
  f.paddle.y = f.paddlePos.y - f.paddle.h / 2;
}

// At most one block per frame: the first one the ball overlaps, in building order.
bool HitBlock(Field& f) {
  for (auto it = f.blocks.begin(); it != f.blocks.end(); ++it) {
    if (!vxl::intersects(RectF(*it), f.ball)) continue;
    BounceOff(*it, f.ball, f.velocity);
    f.blocks.erase(it);
    ++f.combo;
    f.score += 100 + 20 * std::uint32_t{f.combo};
    return true;
  }
  return false;
}

void BounceOffWalls(Field& f, std::int32_t areaWidth) {
  if (f.ball.y - f.ball.r < 0 && f.velocity.y < 0) f.velocity.y = -f.velocity.y;
  if ((f.ball.x - f.ball.r < 0 && f.velocity.x < 0) || (f.ball.x + f.ball.r > areaWidth && f.velocity.x > 0))
    f.velocity.x = -f.velocity.x;
}

// The farther from the paddle's centre the ball lands, the flatter it leaves. A ball that rides
// on the paddle waiting for launch is not landing on it.
void BounceOffPaddle(Field& f) {
  if (f.ballHeld || f.velocity.y <= 0 || !vxl::intersects(RectF(f.paddle), f.ball)) return;
  const double centre = f.paddle.x + f.paddle.w / 2;
  f.velocity = Scaled({(f.ball.x - centre) * 0.125, -f.velocity.y}, f.speed);
  f.combo = 0;
}

}  // namespace

double SpeedFor(std::size_t blocksLeft, std::uint32_t blockCount) {
  const double fraction = blockCount == 0 ? 0.0 : static_cast<double>(blocksLeft) / blockCount;
  if (fraction > 0.6) return 4.0;
  if (fraction > 0.3) return 6.0;
  return 8.0;
}

void StartStage(Field& f, const Stage& stage) {
  f.speed = kStartSpeed;
  f.lives = kSpareBalls;
  f.paddle = {0, 0, kPaddleWidth, kPaddleHeight};
  f.paddlePos = {stage.area.x / 2, kPaddleY};
  f.ball = {double(f.paddlePos.x), f.paddlePos.y - kBallRadius, kBallRadius};
  f.velocity = {0, -f.speed};
  f.ballHeld = true;
  f.blocks.clear();
  const std::int64_t columns = ColumnsOf(stage);
  const std::int64_t rows = RowsOf(stage);
  for (std::int64_t i = 0; i < rows; ++i) {
    for (std::int64_t j = 0; j < columns; ++j) {
      const std::size_t cell = static_cast<std::size_t>(j + i * columns);
      if (cell >= stage.cells.size() || !stage.cells[cell]) continue;
      f.blocks.push_back({static_cast<std::int32_t>(j * stage.blockSize.x),
                          static_cast<std::int32_t>(i * stage.blockSize.y + kFieldTop), stage.blockSize.x,
                          stage.blockSize.y});
    }
  }
  f.blockCount = static_cast<std::uint32_t>(f.blocks.size());
}

FrameResult PlayFrame(Field& f, std::int32_t areaWidth, std::int32_t windowHeight, PlayKeys keys) {
  FrameResult result;
  MoveBall(f, keys.launch);
  MovePaddle(f, areaWidth, keys);
  result.blockHit = HitBlock(f);
  f.speed = SpeedFor(f.blocks.size(), f.blockCount);
  f.velocity = Scaled(f.velocity, f.speed);
  BounceOffWalls(f, areaWidth);
  BounceOffPaddle(f);
  if (f.ball.y > windowHeight) {
    if (--f.lives < 0) {
      f.score /= 2;
      result.outcome = PlayOutcome::GameOver;
      return result;
    }
    f.ballHeld = true;
  }
  if (f.blocks.empty()) {
    f.score += static_cast<std::uint32_t>(f.lives) * 1000;
    result.outcome = PlayOutcome::Cleared;
  }
  return result;
}

}  // namespace game
