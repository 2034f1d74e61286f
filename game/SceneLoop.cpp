// ブロック崩し: the game's entry, its sounds and fonts, and the scene loop.
#include <array>
#include <cmath>
#include <functional>
#include <numbers>

#include "game/Scenes.hpp"
#include "vxl/Voxil.hpp"

namespace game {
namespace {

constexpr double kEffectSeconds = 0.1;
constexpr std::uint32_t kEffectRate = 44100;

// A high tone that fades slowly, for the menu cursor.
double MenuTone(double t) { return std::sin(2 * std::numbers::pi * 440 * 3 * t) * std::exp(-10 * t); }
// A lower, shorter one, for a block hit.
double HitTone(double t) { return std::sin(2 * std::numbers::pi * 440 * t) * std::exp(-50 * t); }

void Run() {
  vxl::Window::SetTitle(u"ブロック崩し");
  Game game;
  game.fonts = {vxl::Font(30), vxl::Font(20), vxl::Font(10)};
  game.menuSound = vxl::Sound(vxl::Wave(kEffectSeconds, MenuTone, kEffectRate));
  game.hitSound = vxl::Sound(vxl::Wave(kEffectSeconds, HitTone, kEffectRate));

  const std::array<std::function<STATE()>, 7> scenes = {
      [&] { return TitleScene(game); },      [&] { return RankingScene(game); },
      [&] { return LoadStageScene(game); },  [&] { return StartStageScene(game); },
      [&] { return PlayScene(game); },       [&] { return ClearScene(game); },
      [&] { return GameOverScene(game); },
  };
  STATE current = STATE::Title;
  while (vxl::System::Update()) current = scenes[static_cast<std::size_t>(current)]();
}

}  // namespace
}  // namespace game

void Main() { game::Run(); }
