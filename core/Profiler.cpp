#include "core/Profiler.hpp"

namespace vxl {

std::unique_ptr<IVoxilProfiler> CreateProfiler() { return std::make_unique<CProfiler>(); }

}  // namespace vxl
