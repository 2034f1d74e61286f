#pragma once
// SDL key codes and mouse buttons to the virtual-key codes that the engine's keys use.
#include <cstdint>

#include "vxl/Input.hpp"

namespace vxl::platform {

// KeyCode::Unknown when the key has no virtual-key code.
KeyCode KeyCodeFromSdl(std::int32_t sdlKeycode, std::int32_t sdlScancode);

// SDL's button numbers (1 left, 2 middle, 3 right, 4 and 5 extra) as their keys;
// KeyCode::Unknown for any other.
KeyCode ButtonFromSdl(std::int32_t sdlButton);

}  // namespace vxl::platform
