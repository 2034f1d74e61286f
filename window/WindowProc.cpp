#include "window/WindowProc.hpp"

#include "core/OptionalComponents.hpp"
#include "core/System.hpp"
#include "core/VoxilEngine.hpp"
#include "input/Input.hpp"
#include "vxl/String.hpp"
#include "vxl/System.hpp"
#include "window/MainWindow.hpp"

namespace vxl {
namespace {

constexpr std::int32_t kVirtualKeyEscape = 27;
constexpr std::int32_t kVirtualKeyF10 = 121;
// Keys below this code (none, mouse buttons, cancel) are not "any key".
constexpr std::int32_t kFirstAnyKey = 8;

// Keys whose press types a control character, as the character messages carry them.
bool IsTypedControl(std::int32_t code) { return code == 8 || code == 9 || code == 13 || code == 27; }

// Alt, the keys pressed while it is held, and F10 belong to the window system's menu there;
// they record their state but report no exit event.
bool IsSystemKey(const platform::Event& event) {
  return event.alt || event.key == 164 || event.key == 165 || event.key == kVirtualKeyF10;
}

// Mouse buttons as virtual keys: left 1, middle 4, right 2, extra 5 and 6.
std::uint8_t ButtonKey(std::int32_t button) {
  switch (button) {
    case 1: return 1;
    case 2: return 4;
    case 3: return 2;
    case 4: return 5;
    case 5: return 6;
    default: return 0;
  }
}

void Report(std::int32_t bits) { VoxilEngine::GetSystem()->reportExitEvent(bits); }

IVoxilInput* Input() { return VoxilEngine::GetInput(); }

void KeyDown(const platform::Event& event) {
  Input()->recordKey(static_cast<std::uint8_t>(event.key), true);
  if (IsSystemKey(event)) return;
  if (event.key == kVirtualKeyEscape)
    Report(ExitEvent::EscapeKey | ExitEvent::AnyKey);
  else if (event.key >= kFirstAnyKey)
    Report(ExitEvent::AnyKey);
  if (IsTypedControl(event.key)) Input()->addChar(static_cast<char16_t>(event.key));
}

void ButtonDown(const platform::Event& event) {
  // The window system keeps the mouse captured while a button is held, so the release always
  // arrives here.
  if (const std::uint8_t key = ButtonKey(event.button)) Input()->recordKey(key, true);
  if (event.button == 1) Report(ExitEvent::LeftClick);
  if (event.button == 3) Report(ExitEvent::RightClick);
}

// One step per notch: toward the user is +1 vertically, right is +1 horizontally.
void Wheel(const platform::Event& event) {
  for (std::int32_t i = 0; i < (event.wheelY < 0 ? -event.wheelY : event.wheelY); ++i)
    Input()->addWheel(event.wheelY < 0 ? 1 : -1);
  for (std::int32_t i = 0; i < (event.wheelX < 0 ? -event.wheelX : event.wheelX); ++i)
    Input()->addHorizontalWheel(event.wheelX < 0 ? -1 : 1);
}

void Touch(const platform::Event& event, std::uint32_t flag) {
  Input()->recordTouch(static_cast<std::uint32_t>(event.touchId), event.x, event.y, flag);
}

}  // namespace

void WindowProcedure(const platform::Event& event) {
  using platform::EventKind;
  switch (event.kind) {
    case EventKind::Close:  // the window stays; the frame update decides
      Report(ExitEvent::CloseButton);
      break;
    case EventKind::KeyDown:
      KeyDown(event);
      break;
    case EventKind::KeyUp:
      Input()->recordKey(static_cast<std::uint8_t>(event.key), false);
      break;
    case EventKind::Text:
      for (char16_t unit : Utf8ToString(event.text)) Input()->addChar(unit);
      break;
    case EventKind::FocusLost:
      Input()->releaseAllKeys();
      Report(ExitEvent::Unfocus);
      break;
    case EventKind::ButtonDown:
      ButtonDown(event);
      break;
    case EventKind::ButtonUp:
      if (const std::uint8_t key = ButtonKey(event.button)) Input()->recordKey(key, false);
      break;
    case EventKind::MouseMove:
      Input()->recordMotion({event.x, event.y});
      break;
    case EventKind::Wheel:
      Wheel(event);
      break;
    case EventKind::Resized:  // minimising changes no size: only these ask for a new one
    case EventKind::Maximized:
    case EventKind::Restored:
      VoxilEngine::GetWindow()->requestResize();
      break;
    case EventKind::DeviceChanged:
      Input()->notifyDeviceChange();
      break;
    case EventKind::TouchDown:
      Touch(event, TouchFlag::Down);
      break;
    case EventKind::TouchMove:
      Touch(event, TouchFlag::Move);
      break;
    case EventKind::TouchUp:
      Touch(event, TouchFlag::Up);
      break;
    case EventKind::FileDropped:  // passed on at once
      VoxilEngine::GetDragdrop()->drop(Utf8ToString(event.text), {event.x, event.y});
      break;
    case EventKind::FocusGained:
    case EventKind::Minimized:
    case EventKind::Moved:
      break;
  }
}

}  // namespace vxl
