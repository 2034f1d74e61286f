#include "input/Input.hpp"

#include "core/VoxilEngine.hpp"
#include "vxl/Input.hpp"

namespace vxl {

std::unique_ptr<IVoxilInput> CreateInput() { return std::make_unique<CInput>(); }

bool Key::pressed() const { return VoxilEngine::GetInput()->isDown(code_); }
bool Key::clicked() const {
  const IVoxilInput* input = VoxilEngine::GetInput();
  return input->isDown(code_) && !input->wasDown(code_);
}
bool Key::released() const {
  const IVoxilInput* input = VoxilEngine::GetInput();
  return !input->isDown(code_) && input->wasDown(code_);
}

namespace Mouse {
Point Pos() { return VoxilEngine::GetInput()->mousePos(); }
Point Delta() {
  const IVoxilInput* input = VoxilEngine::GetInput();
  const Point now = input->mousePos();
  const Point before = input->previousMousePos();
  return {now.x - before.x, now.y - before.y};
}
}  // namespace Mouse

}  // namespace vxl
