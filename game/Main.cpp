// ブロック崩し: the block-breaker game.
#include "vxl/Voxil.hpp"

using namespace vxl;

void Main() {
  Window::SetTitle(u"ブロック崩し");
  while (System::Update()) {
  }
}
