// Star catcher: stars fall at random places and speeds; catch them with the basket, miss three
// and the round is over. Stars are two triangles, the ground's edge is a line. Arrow keys or a
// gamepad's left stick (or d-pad) move; Space or the A button starts again. Movement is in pixels
// per second, scaled by the frame time, so the game plays the same at any frame rate.
#include <vxl/Voxil.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace vxl;

namespace {

constexpr double kBasketSpeed = 420.0;  // pixels per second
constexpr double kBasketWidth = 90.0;
constexpr double kBasketY = 400.0;
constexpr int kLives = 3;

struct Star {
  Vec2 pos;
  double speed;   // pixels per second
  double radius;
};

Star NewStar() {
  return {Vec2(Random(20.0, Window::Width() - 20.0), -20.0), Random(120.0, 260.0), Random(8.0, 14.0)};
}

// -1 ... 1 from the keys and the first connected pad.
double Steering() {
  double x = 0.0;
  if (KeyLeft.pressed()) x -= 1.0;
  if (KeyRight.pressed()) x += 1.0;
  for (std::int32_t pad = 0; pad < Gamepad::Slots; ++pad) {
    if (!Gamepad::IsConnected(pad)) continue;
    const double stick = Gamepad::Axis(pad, Gamepad::Axes::LeftX);
    if (std::abs(stick) > 0.2) x += stick;  // a small dead zone: sticks rarely rest at 0
    if (Gamepad::Button(pad, Gamepad::Buttons::Left).pressed()) x -= 1.0;
    if (Gamepad::Button(pad, Gamepad::Buttons::Right).pressed()) x += 1.0;
    break;
  }
  return std::clamp(x, -1.0, 1.0);
}

bool RestartPressed() {
  for (std::int32_t pad = 0; pad < Gamepad::Slots; ++pad)
    if (Gamepad::Button(pad, Gamepad::Buttons::A).clicked()) return true;
  return KeySpace.clicked();
}

}  // namespace

void Main() {
  Window::SetTitle(u"star catcher");
  // Resources are made here, once, never inside the frame loop.
  const Font big(28), small(12);
  const Sound catchSound(Wave(0.12, [](double t) { return 0.5 * std::sin(2 * 3.14159265 * (660 + 2000 * t) * t) * std::exp(-20 * t); }));
  const Sound missSound(Wave(0.3, [](double t) { return 0.5 * std::sin(2 * 3.14159265 * 140 * t) * std::exp(-8 * t); }));

  double basketX = Window::Width() / 2.0;
  std::vector<Star> stars;
  double untilNextStar = 0.0;
  int score = 0, lives = kLives;

  while (System::Update()) {
    const double dt = std::min(System::DeltaTime(), 0.1);  // a long stall does not teleport things

    if (lives > 0) {
      basketX = std::clamp(basketX + Steering() * kBasketSpeed * dt, kBasketWidth / 2, Window::Width() - kBasketWidth / 2);
      untilNextStar -= dt;
      if (untilNextStar <= 0.0) {
        stars.push_back(NewStar());
        untilNextStar = Random(0.3, 0.9);
      }
      for (Star& star : stars) star.pos.y += star.speed * dt;
      const RectF basket(basketX - kBasketWidth / 2, kBasketY, kBasketWidth, 16);
      std::erase_if(stars, [&](const Star& star) {
        if (intersects(basket, Circle(star.pos.x, star.pos.y, star.radius))) {
          ++score;
          catchSound.playMulti(0.6);
          return true;
        }
        if (star.pos.y - star.radius > Window::Height()) {
          --lives;
          missSound.stop();  // back to its start, so that each miss sounds whole
          missSound.play();
          return true;
        }
        return false;
      });
    } else if (RestartPressed()) {
      stars.clear();
      score = 0;
      lives = kLives;
    }

    // The ground, with a lit line along its top edge.
    const double groundY = kBasketY + 16;
    Rect(0, static_cast<int>(groundY), Window::Width(), Window::Height()).draw(Color(30, 40, 60));
    Line(0, groundY, Window::Width(), groundY).draw(2, Palette::SkyBlue, Palette::Navy);
    for (const Star& star : stars) {
      // Each star: two triangles, one pointing up and one down, make its six points.
      const Vec2 c = star.pos;
      const double r = star.radius * 1.3, h = r * 0.5, w = r * 0.866;
      const Color gold(255, 220, 80);
      Triangle{{c.x, c.y - r}, {c.x + w, c.y + h}, {c.x - w, c.y + h}}.draw(gold);
      Triangle{{c.x, c.y + r}, {c.x - w, c.y - h}, {c.x + w, c.y - h}}.draw(gold);
    }
    RectF(basketX - kBasketWidth / 2, kBasketY, kBasketWidth, 16).draw(Color(120, 200, 255));

    big(Format(u"Score ", Pad(score, 3), u"   Lives ", lives)).draw(16, 10);
    small(Format(Profiler::FPS(), u" fps  dt ", std::round(dt * 1000.0), u" ms")).draw(Window::Width() - 140, 14);
    if (lives == 0)
      big(Format(u"Game over: ", score, score == 1 ? u" star" : u" stars", u"\nSpace / A: again")).drawCenter(
          Vec2(Window::Width() / 2.0, Window::Height() / 2.0));
  }
}
