#include <vxl/Voxil.hpp>
using namespace vxl;

void Main() {  // the engine calls Main on its game thread
  Window::SetTitle(u"hello");
  const Font font(30);  // size 30, built-in typeface 0
  while (System::Update()) {  // presents the frame; false on Escape or close
    font(u"こんにちは、Voxil!").drawCenter(Vec2(Window::Width() / 2.0, Window::Height() / 2.0));
  }
}
