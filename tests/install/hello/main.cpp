// A game of a few lines against the installed engine.
#include <vxl/Voxil.hpp>

#include <cstdio>

using namespace vxl;

void Main() {
  Window::SetTitle(u"hello");
  while (System::Update()) {
    Rect(40, 40, 200, 100).draw(Color(255, 160, 0));
    Circle(400, 200, 60).draw(Color(0, 200, 255));
  }
}
