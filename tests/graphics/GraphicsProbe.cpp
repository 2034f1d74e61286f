// A program that starts the engine, draws one frame and ends: start-up failures of the
// graphics files are watched from outside, as a user would meet them.
#include "vxl/Geometry.hpp"
#include "vxl/System.hpp"

namespace {
void DrawOneFrame() {
  vxl::System::Update();
  vxl::Rect(10, 10, 20, 20).draw(vxl::Color(255, 0, 0));
  vxl::Circle(50, 50, 10).draw(vxl::Color(0, 255, 0));
  vxl::System::Update();
}
}  // namespace

int main() { return vxl::RunEngine(&DrawOneFrame); }
