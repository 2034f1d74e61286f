#include "window/WindowProc.hpp"

#include "core/System.hpp"
#include "core/VoxilEngine.hpp"
#include "vxl/System.hpp"
#include "window/Window.hpp"

namespace vxl {
namespace {

constexpr std::int32_t kVirtualKeyEscape = 27;
// Keys below this code (none, mouse buttons, cancel) are not "any key".
constexpr std::int32_t kFirstAnyKey = 8;

void Report(std::int32_t bits) { VoxilEngine::GetSystem()->reportExitEvent(bits); }

}  // namespace

void WindowProcedure(const platform::Event& event) {
  using platform::EventKind;
  switch (event.kind) {
    case EventKind::Close:  // the window stays; the frame update decides
      Report(ExitEvent::CloseButton);
      break;
    case EventKind::KeyDown:
      if (event.key == kVirtualKeyEscape)
        Report(ExitEvent::EscapeKey | ExitEvent::AnyKey);
      else if (event.key >= kFirstAnyKey)
        Report(ExitEvent::AnyKey);
      break;
    case EventKind::FocusLost:
      Report(ExitEvent::Unfocus);
      break;
    case EventKind::ButtonDown:
      if (event.button == 1) Report(ExitEvent::LeftClick);
      if (event.button == 3) Report(ExitEvent::RightClick);
      break;
    case EventKind::Resized:
    case EventKind::Maximized:
    case EventKind::Restored:
      VoxilEngine::GetWindow()->requestResize();
      break;
    default:
      break;
  }
}

}  // namespace vxl
