#include "audio/Wave.hpp"

namespace vxl {

std::unique_ptr<IVoxilWave> CreateWave() { return std::make_unique<CWave>(); }

}  // namespace vxl
