// Shapes and input: move a square with the arrow keys, drag a circle with the mouse.
// Drawing is recorded during the frame and shown by System::Update(), which also reads the
// keys and the mouse for the next frame: every test within one frame sees the same state.
#include <vxl/Voxil.hpp>

#include <algorithm>

using namespace vxl;

void Main() {
  Window::SetTitle(u"shapes and input");
  Rect square(100, 100, 60, 60);
  Circle ball(400, 240, 40);
  bool dragging = false;

  while (System::Update()) {  // false once the window is closed or Escape is pressed
    // Held keys move the square 4 pixels a frame; it stays inside the window.
    if (KeyLeft.pressed()) square.x -= 4;
    if (KeyRight.pressed()) square.x += 4;
    if (KeyUp.pressed()) square.y -= 4;
    if (KeyDown.pressed()) square.y += 4;
    square.x = std::clamp(square.x, 0, Window::Width() - square.w);
    square.y = std::clamp(square.y, 0, Window::Height() - square.h);

    // A press on the circle picks it up; it follows the mouse until the button is let go.
    if (ball.leftClicked()) dragging = true;
    if (KeyLButton.released()) dragging = false;
    if (dragging) {
      ball.x += Mouse::Delta().x;
      ball.y += Mouse::Delta().y;
    }

    // Later drawing covers earlier drawing.
    Rect(0, 400, Window::Width(), 80).draw(Color(40, 60, 90));
    square.draw(intersects(RectF(square.x, square.y, square.w, square.h), ball) ? Color(255, 80, 80) : Color(255, 200, 0));
    ball.draw(ball.mouseOver() ? Color(120, 220, 255) : Color(0, 160, 220));
    ball.drawFrame(0, 3, Color(255, 255, 255));
    square.drawFrame(0, 2, Color(255, 255, 255, 128));  // a band just outside the square
  }
}
