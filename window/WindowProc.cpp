#include "window/WindowProc.hpp"

#include "core/OptionalComponents.hpp"
#include "core/System.hpp"
#include "core/VoxilEngine.hpp"
#include "desktop/DesktopComponents.hpp"
#include "input/Input.hpp"
#include "vxl/String.hpp"
#include "vxl/System.hpp"
#include "window/MainWindow.hpp"

namespace vxl {
namespace {

// Keys below Back (none, mouse buttons, cancel) are not "any key".
constexpr KeyCode kFirstAnyKey = KeyCode::Back;

// Keys whose press types a control character, as the character messages carry them.
bool IsTypedControl(KeyCode code) {
  return code == KeyCode::Back || code == KeyCode::Tab || code == KeyCode::Return || code == KeyCode::Escape;
}

// Alt, the keys pressed while it is held, and F10 belong to the window system's menu there;
// they record their state but report no exit event.
bool IsSystemKey(const platform::Event& event) {
  return event.alt || event.key == KeyCode::LMenu || event.key == KeyCode::RMenu || event.key == KeyCode::F10;
}

void Report(std::int32_t bits) { VoxilEngine::GetSystem()->reportExitEvent(bits); }

IVoxilInput* InputComponent() { return VoxilEngine::GetInput(); }

void OnKeyDown(const platform::Event& event) {
  InputComponent()->recordKey(event.key, true);
  if (IsSystemKey(event)) return;
  if (event.key == KeyCode::Escape)
    Report(ExitEvent::EscapeKey | ExitEvent::AnyKey);
  else if (event.key >= kFirstAnyKey)
    Report(ExitEvent::AnyKey);
  if (IsTypedControl(event.key)) InputComponent()->addChar(static_cast<char16_t>(event.key));
}

void OnButtonDown(const platform::Event& event) {
  // The window system keeps the mouse captured while a button is held, so the release always
  // arrives here.
  if (event.button != KeyCode::Unknown) InputComponent()->recordKey(event.button, true);
  if (event.button == KeyCode::LButton) Report(ExitEvent::LeftClick);
  if (event.button == KeyCode::RButton) Report(ExitEvent::RightClick);
}

// One step per notch: toward the user is +1 vertically, right is +1 horizontally.
void OnWheel(const platform::Event& event) {
  for (std::int32_t i = 0; i < (event.wheelY < 0 ? -event.wheelY : event.wheelY); ++i)
    InputComponent()->addWheel(event.wheelY < 0 ? 1 : -1);
  for (std::int32_t i = 0; i < (event.wheelX < 0 ? -event.wheelX : event.wheelX); ++i)
    InputComponent()->addHorizontalWheel(event.wheelX < 0 ? -1 : 1);
}

void OnTouch(const platform::Event& event, TouchPhase phase) {
  InputComponent()->recordTouch({{event.x, event.y}, static_cast<std::uint32_t>(event.touchId), phase});
}

}  // namespace

void WindowProcedure(const platform::Event& event) {
  using platform::EventKind;
  switch (event.kind) {
    case EventKind::Close:  // the window stays; the frame update decides
      Report(ExitEvent::CloseButton);
      break;
    case EventKind::KeyDown:
      OnKeyDown(event);
      break;
    case EventKind::KeyUp:
      InputComponent()->recordKey(event.key, false);
      break;
    case EventKind::Text:
      for (char16_t unit : Utf8ToString(event.text)) InputComponent()->addChar(unit);
      break;
    case EventKind::FocusLost:
      InputComponent()->releaseAllKeys();
      Report(ExitEvent::Unfocus);
      break;
    case EventKind::ButtonDown:
      OnButtonDown(event);
      break;
    case EventKind::ButtonUp:
      if (event.button != KeyCode::Unknown) InputComponent()->recordKey(event.button, false);
      break;
    case EventKind::MouseMove:
      InputComponent()->recordMotion({event.x, event.y});
      break;
    case EventKind::Wheel:
      OnWheel(event);
      break;
    case EventKind::Resized:  // minimising changes no size: only these ask for a new one
    case EventKind::Maximized:
    case EventKind::Restored:
      VoxilEngine::GetWindow()->requestResize();
      break;
    case EventKind::DeviceChanged:
      InputComponent()->notifyDeviceChange();
      break;
    case EventKind::TouchDown:
      OnTouch(event, TouchPhase::Down);
      break;
    case EventKind::TouchMove:
      OnTouch(event, TouchPhase::Move);
      break;
    case EventKind::TouchUp:
      OnTouch(event, TouchPhase::Up);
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
