// What the scenes share that the engine makes: the three fonts and the two generated sounds.
#include <cmath>
#include <numbers>

#include "game/Scenes.hpp"
#include "vxl/Wave.hpp"

namespace game {
namespace {

constexpr double kEffectSeconds = 0.1;
constexpr std::uint32_t kEffectRate = 44100;

// A high tone that fades slowly, for the menu cursor.
double MenuTone(double t) { return std::sin(2 * std::numbers::pi * 440 * 3 * t) * std::exp(-10 * t); }
// A lower, shorter one, for a block hit.
double HitTone(double t) { return std::sin(2 * std::numbers::pi * 440 * t) * std::exp(-50 * t); }

}  // namespace

void SetUpGame(Game& game) {
  game.fonts = {vxl::Font(30), vxl::Font(20), vxl::Font(10)};
  game.menuSound = vxl::Sound(vxl::Wave(kEffectSeconds, MenuTone, kEffectRate));
  game.hitSound = vxl::Sound(vxl::Wave(kEffectSeconds, HitTone, kEffectRate));
}

}  // namespace game
