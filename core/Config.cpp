#include "core/Config.hpp"

namespace vxl {

std::unique_ptr<IVoxilConfig> CreateConfig() { return std::make_unique<CConfig>(); }

}  // namespace vxl
