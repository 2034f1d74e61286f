#include "graphics/Screen.hpp"

namespace vxl {

std::unique_ptr<IVoxilScreen> CreateScreen() { return std::make_unique<CScreen>(); }

}  // namespace vxl
