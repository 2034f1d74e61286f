#include "font/Font.hpp"

namespace vxl {

std::unique_ptr<IVoxilFont> CreateFont() { return std::make_unique<CFont>(); }

}  // namespace vxl
