#include "input/Input.hpp"

namespace vxl {

std::unique_ptr<IVoxilInput> CreateInput() { return std::make_unique<CInput>(); }

}  // namespace vxl
