// Sound: a wave generated from a function of time and one loaded from a file, volume, speed and
// overlapping copies. Keys: Z plays a blip (rapid presses overlap), X toggles the loop, Up/Down
// change its speed, Left/Right move it between the speakers.
#include <vxl/Voxil.hpp>

#include <algorithm>
#include <cmath>

using namespace vxl;

void Main() {
  Window::SetTitle(u"sound");
  const Font font(14);

  // A tenth of a second of 880 Hz that fades out quickly: the kind of effect a game makes.
  const Wave blipWave(0.1, [](double t) { return std::sin(2 * 3.14159265 * 880 * t) * std::exp(-30 * t); });
  const Sound blip(blipWave);

  // A two-second chord, saved as a WAV file and loaded again, to show both ways of making sounds.
  const Wave chord(2.0, [](double t) {
    return 0.3 * (std::sin(2 * 3.14159265 * 262 * t) + std::sin(2 * 3.14159265 * 330 * t) +
                  std::sin(2 * 3.14159265 * 392 * t));
  });
  chord.save(u"chord.wav");
  const Sound loop(u"chord.wav");
  loop.setLoop(true);

  double speed = 1.0, pan = 0.0;
  while (System::Update()) {
    if (KeyZ.clicked()) blip.playMulti(0.8);  // up to 20 copies play at once
    if (KeyX.clicked()) loop.isPlaying() ? loop.pause() : (void)loop.play();
    if (KeyUp.clicked()) speed = std::min(2.0, speed * 1.25);
    if (KeyDown.clicked()) speed = std::max(0.25, speed / 1.25);
    if (KeyLeft.pressed()) pan = std::max(-1.0, pan - 0.02);
    if (KeyRight.pressed()) pan = std::min(1.0, pan + 0.02);
    loop.setSpeed(speed);
    loop.setVolume(std::min(1.0, 1.0 - pan), std::min(1.0, 1.0 + pan));

    font(u"Z: ピッ (重ねて鳴らせます)\nX: 和音のループ 再生 / 一時停止\n↑↓: 速さ  ←→: 左右").draw(20, 20);
    Rect(20, 140, static_cast<int>(200 * speed), 16).draw(Color(90, 200, 120));
    Circle(320 + pan * 200, 220, 12).draw(loop.isPlaying() ? Color(255, 200, 0) : Color(120, 120, 120));
  }
}
