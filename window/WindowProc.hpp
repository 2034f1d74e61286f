#pragma once
// The window procedure: runs on the UI thread for every window event and hands what the main
// thread needs to the components (exit events, resize requests, keys, text, wheel).
#include "platform/Video.hpp"

namespace vxl {

void WindowProcedure(const platform::Event& event);

}  // namespace vxl
