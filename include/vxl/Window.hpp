#pragma once
// The main window: its facts, read every frame, and the calls that change it.
#include <atomic>
#include <cstdint>

#include "vxl/Geometry.hpp"
#include "vxl/String.hpp"

namespace vxl {

class Image;

/// Where the desktop's taskbar lies (Bottom also where the desktop has none).
enum class TaskbarPosition : std::uint32_t { Bottom = 0, Left = 1, Top = 2, Right = 3 };

/// Window types. Bit 1 (2) is set for types with a frame, bit 2 (4) for the sizeable type.
enum class WindowType : std::int32_t {
  Borderless = 1,  ///< No frame, no title bar.
  Fixed = 3,       ///< Frame and title bar; the player cannot resize.
  Sizeable = 7,    ///< Frame and title bar; the player can resize and maximise.
};

/// Window facts. Sizes and positions are written by the main thread inside System::Update();
/// the byte flags are atomic because the window thread reads them too.
struct WindowState {
  Point clientSize;       ///< drawing area
  Point windowSize;       ///< outer size, frame and title bar included
  Point screenSize;       ///< primary screen, read once at start
  Point pos;              ///< screen position of the outer top-left corner
  Point frameSize;        ///< left/right frame width, bottom frame height
  std::int32_t titleBarHeight = 0;  ///< caption and top frame together
  Rect taskbarRect;       ///< screen coordinates; empty where the desktop has none
  TaskbarPosition taskbarPosition = TaskbarPosition::Bottom;  ///< which screen edge the taskbar is on
  WindowType windowType = WindowType::Fixed;  ///< the window's type
  std::atomic<bool> fullscreen{false};        ///< in full screen
  std::atomic<bool> cursorVisible{true};      ///< the cursor shows over the client area
  std::atomic<bool> cursorOverClient{false};  ///< the cursor is over the drawing area
  std::atomic<bool> cursorOverWindow{false};  ///< the cursor is over the window, frame included
  std::atomic<bool> minimized{false};         ///< minimised to the taskbar
  std::atomic<bool> maximized{false};         ///< maximised
  std::atomic<bool> focused{false};           ///< has the keyboard focus
};

namespace Window {
/// Title and facts
void SetTitle(const String& title);  ///< the game sets "ブロック崩し" once at start
Point Size();                        ///< client size
std::int32_t Width();
std::int32_t Height();
bool Focused();
bool IsFullscreen();
bool Maximized();
bool HasFrame();    ///< windowType bit 1
bool IsSizeable();  ///< windowType bit 2
const WindowState& GetState();

/// Placement (nothing happens in full screen)
void SetPos(std::int32_t x, std::int32_t y);
void SetPos(const Point& pos);
void CenterOnScreen();  ///< centred in the desktop area the taskbar leaves free

/// Size and style. These run on the window's own thread and return once the window system has
/// the change; the back buffer follows at the next System::Update().

/// Sets the client (drawing area) size. True when the window has it: false in full screen, for a
/// size that is not positive or that is larger than the screen (the window stays as it is). A
/// side below the window's minimum (20 wide, 80 high; a window configured smaller keeps its own
/// size as the minimum) is raised to it: the window takes the raised size and is centred on
/// it, Size() says so at once, and the answer is false, as that is not the size asked for.
bool Resize(std::int32_t width, std::int32_t height);
bool Resize(const Point& size);  ///< Resize(size.x, size.y).
/// Full screen at the current client size, or back to a window. True when done; false (and a log
/// line) when the display has no mode of that size.
bool SetFullscreen(bool fullscreen);
/// Full screen at a given resolution (one the display lists).
bool SetFullscreen(bool fullscreen, const Point& resolution);
/// One of the WindowType constants; in full screen it is ignored.
void SetStyle(WindowType windowType);
/// The window's icon, scaled to 32 x 32. An empty image leaves the icon as it is.
void SetIcon(const Image& icon);
void Minimize();  ///< Minimises the window (nothing in full screen).
void Maximize();  ///< Maximises a WindowType::Sizeable window (others log why they cannot).
void Restore();   ///< Undoes Minimize() or Maximize().

/// Cursor
void SetCursorVisible(bool visible);  ///< hides the cursor over the client area when false
}  // namespace Window

}  // namespace vxl
