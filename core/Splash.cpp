#include "core/Splash.hpp"

namespace vxl {

std::unique_ptr<IVoxilSplash> CreateSplash() { return std::make_unique<CSplash>(); }

}  // namespace vxl
