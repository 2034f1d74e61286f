#include "gui/GUI.hpp"

namespace vxl {

std::unique_ptr<IVoxilGUI> CreateGUI() { return std::make_unique<CGUI>(); }

}  // namespace vxl
