#pragma once
// SDL key codes to the Windows virtual-key codes that the engine's Key constants use.
#include <cstdint>

namespace vxl::platform {

// 0 when the key has no virtual-key code.
std::int32_t VirtualKeyFromSdl(std::int32_t sdlKeycode, std::int32_t sdlScancode);

}  // namespace vxl::platform
