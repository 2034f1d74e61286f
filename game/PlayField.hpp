#pragma once
// The rules of play, apart from drawing: where paddle and ball start, how they move, what the
// ball bounces off, what a block scores, when the ball speeds up, and spare balls.
#include <cstdint>
#include <vector>

#include "game/StageFile.hpp"
#include "vxl/Geometry.hpp"

namespace game {

inline constexpr std::int32_t kFieldTop = 60;  // the first block row
inline constexpr std::int32_t kPaddleY = 400;
inline constexpr std::int32_t kPaddleWidth = 60;
inline constexpr std::int32_t kPaddleHeight = 10;
inline constexpr std::int32_t kPaddleStep = 10;
inline constexpr double kBallRadius = 8.0;
inline constexpr double kStartSpeed = 4.0;
inline constexpr int kSpareBalls = 2;

struct Field {
  std::uint32_t score = 0;  // carried from stage to stage
  std::uint8_t combo = 0;   // blocks since the paddle last touched the ball; wraps after 255
  int lives = kSpareBalls;
  std::uint32_t blockCount = 0;  // blocks the stage started with
  bool ballHeld = true;
  double speed = kStartSpeed;
  vxl::Rect paddle{0, 0, kPaddleWidth, kPaddleHeight};
  vxl::Point paddlePos{240, kPaddleY};
  vxl::Circle ball{240, kPaddleY - kBallRadius, kBallRadius};
  vxl::Vec2 velocity{0, -kStartSpeed};
  std::vector<vxl::Rect> blocks;  // still standing, in the order they were built
};

// The keys of one frame: Return went down, and the arrow keys held.
struct PlayKeys {
  bool launch = false;
  bool left = false;
  bool right = false;
};

enum class PlayOutcome { Continue, Cleared, GameOver };

struct FrameResult {
  PlayOutcome outcome = PlayOutcome::Continue;
  bool blockHit = false;
};

// Blocks from the stage's cells, paddle and ball in their starting places, two spare balls.
void StartStage(Field& field, const Stage& stage);

// One frame of play on a field `areaWidth` wide; a ball below `windowHeight` is lost.
FrameResult PlayFrame(Field& field, std::int32_t areaWidth, std::int32_t windowHeight, PlayKeys keys);

// The speed for the share of blocks left: faster as the stage empties.
double SpeedFor(std::size_t blocksLeft, std::uint32_t blockCount);

}  // namespace game
