// A sprite stress test: N textured sprites bounce around the window; the frame rate is printed
// on screen and to standard output every second. Up/Down double or halve N.
#include <vxl/Voxil.hpp>

#include <chrono>
#include <cstdio>
#include <vector>

using namespace vxl;

namespace {

// Top-left position in pixels, velocity in pixels per frame, and the colour the disc is tinted
// with.
struct Sprite {
  double x, y, dx, dy;
  Color tint;
};

// A small repeatable generator, so that every run moves the same sprites.
std::uint32_t Next(std::uint32_t& state) {
  // Xorshift steps with shifts of 13, 17 and 5. A state of zero stays zero forever, so the seed
  // must be nonzero.
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  return state;
}

// Only appends, so sprites already moving keep their places. Starting x is 0 to 607 and y is 0 to
// 447. Each velocity is (0 to 399) / 100 - 2, which gives -2.00 to 1.99 in steps of 0.01.
void Grow(std::vector<Sprite>& sprites, std::size_t count, std::uint32_t& seed) {
  while (sprites.size() < count) {
    sprites.push_back({double(Next(seed) % 608), double(Next(seed) % 448), (Next(seed) % 400) / 100.0 - 2,
                       (Next(seed) % 400) / 100.0 - 2,
                       Color(Next(seed) % 256, Next(seed) % 256, Next(seed) % 256)});
  }
}

}  // namespace

void Main() {
  Window::SetTitle(u"sprites");
  const Font font(12);
  Image disc(32, 32, Color(0, 0, 0, 0));
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x)
      if ((x - 15.5) * (x - 15.5) + (y - 15.5) * (y - 15.5) < 15.5 * 15.5) disc.data()[y * 32 + x] = Color(255, 255, 255);
  const Texture texture(disc);

  // A fixed nonzero seed, so the first 1000 sprites are the same on every run.
  std::uint32_t seed = 2463534242u;
  std::vector<Sprite> sprites;
  std::size_t count = 1000;
  Grow(sprites, count, seed);

  int frames = 0;
  double fps = 0;
  auto since = std::chrono::steady_clock::now();
  while (System::Update()) {
    // Doubling from 1000 reaches the cap after eight presses: 1000 × 2^8 = 256000.
    if (KeyUp.clicked()) count = std::min<std::size_t>(count * 2, 256000);
    // Halving runs 1000, 500, 250, and so on down to 1, never 0.
    if (KeyDown.clicked()) count = std::max<std::size_t>(count / 2, 1);
    // Grow adds sprites when count went up, and resize drops the tail when it went down. The seed
    // keeps advancing, so sprites regrown after a shrink differ from the ones dropped.
    Grow(sprites, count, seed);
    sprites.resize(count);

    for (Sprite& s : sprites) {
      s.x += s.dx;
      s.y += s.dy;
      // The velocity flips once the sprite is past an edge, so it can sit up to one step outside
      // for a frame. 32 is the disc's size.
      if (s.x < 0 || s.x > Window::Width() - 32) s.dx = -s.dx;
      if (s.y < 0 || s.y > Window::Height() - 32) s.dy = -s.dy;
      texture(32, 32).draw(s.x, s.y, s.tint);
    }

    ++frames;
    const auto now = std::chrono::steady_clock::now();
    if (now - since >= std::chrono::seconds(1)) {
      // Divides by the real elapsed time, which can pass one second. For example, 61 frames in
      // 1.02 s gives 59.8.
      fps = frames / std::chrono::duration<double>(now - since).count();
      std::printf("%zu sprites: %.1f frames/s\n", count, fps);
      // Flushes so each line shows at once, even when standard output is piped and buffered.
      std::fflush(stdout);
      frames = 0;
      since = now;
    }
    Rect(0, 0, 220, 22).draw(Color(0, 0, 0, 160));
    // Adding 0.5 before truncating rounds the non-negative rate to the nearest whole number.
    font(Utf8ToString(std::to_string(count)) + u" sprites, " + Utf8ToString(std::to_string(int(fps + 0.5))) + u" frames/s")
        .draw(6, 4);
  }
}
