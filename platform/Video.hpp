#pragma once
// The window system, as a narrow table of operations. `VideoSDL.cpp` implements it on SDL2;
// `VideoNull.cpp` keeps a window in memory for the engine's own unit tests, which ask for it.
//
// Every operation runs on the UI thread (the thread that called `init`); the main thread goes
// through `UiCalls` (UiCalls.hpp) to have them carried out there.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "vxl/Input.hpp"

namespace vxl::platform {

bool DisplayLost();  // below, with the stop requests

// Message boxes: their buttons, the button chosen, and the icon beside the text.
enum class BoxButtons : std::uint8_t { Ok, OkCancel, YesNo };
enum class BoxAnswer : std::uint8_t { Ok, Cancel, Yes, No };
enum class BoxIcon : std::uint8_t { Error, Information };
// What a box answers when nobody can (no display, VOXIL_MESSAGE_BOX=stderr, closed by a stop
// request or by its close button): the choice that changes nothing.
BoxAnswer UnansweredBox(BoxButtons buttons);

// One event from the window system, already translated: keys and buttons are virtual-key codes.
enum class EventKind : std::uint8_t {
  Close,          // the user asked to close the window
  KeyDown,        // key
  KeyUp,
  Text,           // text = the characters typed, UTF-8
  FocusGained,
  FocusLost,
  ButtonDown,     // button; x, y in client pixels
  ButtonUp,
  MouseMove,      // x, y in client pixels
  Wheel,          // wheelY > 0 away from the user; wheelX > 0 to the right
  Resized,        // x, y = new client size
  Minimized,
  Maximized,
  Restored,
  Moved,          // x, y = new position of the client area
  DeviceChanged,  // an input device came or went
  TouchDown,      // touchId; x, y in client pixels
  TouchMove,
  TouchUp,
  FileDropped,    // text = the file's path, UTF-8; x, y = where, in client pixels
};

struct Event {
  EventKind kind = EventKind::Close;
  KeyCode key = KeyCode::Unknown;
  KeyCode button = KeyCode::Unknown;
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t wheelX = 0;
  std::int32_t wheelY = 0;
  std::int64_t touchId = 0;
  bool alt = false;   // KeyDown/KeyUp: an Alt key is held (a system key on the engine's home platform)
  std::string text;
};

enum class PumpResult : std::uint8_t {
  Empty,  // nothing was waiting
  Event,  // one event was taken into the out parameter
  Quit,   // the quit request posted by destroyWindow() was taken
};

struct DisplayInfo {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t refreshHz = 0;  // 0 when the display does not say
  // The desktop's usable area; equal to the full screen where there is no panel or taskbar.
  std::int32_t usableX = 0, usableY = 0, usableWidth = 0, usableHeight = 0;
};

// One full-screen mode of the primary display.
struct DisplayMode {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t refreshHz = 0;  // 0 when the display does not say
};

struct WindowSpec {
  std::string title;  // UTF-8
  std::int32_t x = 0, y = 0;
  std::int32_t width = 640, height = 480;
  bool borderless = false;
  bool resizable = false;
  bool fullscreen = false;
};

// What the window looks like now.
struct WindowFacts {
  std::int32_t x = 0, y = 0;                   // outer top-left corner
  std::int32_t outerWidth = 0, outerHeight = 0;
  std::int32_t clientWidth = 0, clientHeight = 0;
  std::int32_t borderLeft = 0, borderTop = 0, borderRight = 0, borderBottom = 0;
  std::int32_t cursorX = 0, cursorY = 0;       // cursor in client coordinates
  std::int32_t cursorScreenX = 0, cursorScreenY = 0;
  bool focused = false, minimized = false, maximized = false, visible = false;
  bool fullscreen = false, bordered = true, resizable = false;
};

class Video {
 public:
  virtual ~Video() = default;
  virtual const char* name() const = 0;
  // The window system underneath ("x11", ...); empty before init() succeeded.
  virtual std::string driver() const = 0;

  virtual bool init() = 0;  // the calling thread becomes the UI thread
  virtual DisplayInfo display() = 0;

  virtual bool createWindow(const WindowSpec& wanted) = 0;  // hidden until showWindow()
  virtual bool hasWindow() const = 0;
  // Destroys the window and posts the quit request that pumpOne() will report.
  virtual bool destroyWindow() = 0;
  // The native window (SDL_Window* on SDL), for the GPU layer; null when there is none.
  virtual void* nativeWindow() const = 0;

  // Takes at most one event without waiting.
  virtual PumpResult pumpOne(Event& out) = 0;
  // UI thread, after pumpOne() found nothing: a descriptor that becomes readable when the
  // window system has more to say (-1 when there is none to wait on), and whether events have
  // been taken in from it already (by a reply read on the way) that pumpOne() would find.
  virtual int eventDescriptor() const { return -1; }
  virtual bool eventsWaiting() { return false; }

  virtual void showWindow() = 0;  // shown, raised and given the focus
  virtual void setTitle(const std::string& utf8) = 0;
  virtual std::string title() const = 0;
  // Reads the window now (UI thread) and refreshes the snapshot.
  virtual WindowFacts queryWindow() = 0;
  // The facts as the UI thread last saw them: refreshed on every pumpOne() and after every
  // change below. Any thread; it never waits for the UI thread.
  virtual WindowFacts snapshot() const = 0;
  // The cursor outside the window sends no events, so the main thread asks the window system
  // where it is once a frame: requestCursor() before the frame is presented, refreshCursor()
  // when the next one starts, which puts the answer into the snapshot (asking then, when no
  // question is out). False where only the UI thread can ask.
  virtual void requestCursor() {}
  virtual bool refreshCursor() { return false; }
  // True while the UI thread should take a look once a frame even when nothing woke it: a
  // pad is open (SDL reads pads while it pumps) or the cursor can only be read there.
  virtual bool wantsLookEachFrame() const { return false; }
  // Any thread: whether the display is still there, looking (without reading anything) for a
  // connection its server has closed, and reporting the loss when it finds one. The UI thread
  // finds it too, but only when it gets to run: a thread about to draw asks first.
  virtual bool displayStillThere() { return !DisplayLost(); }

  // ---- Changes to the window (UI thread) ----
  virtual void setWindowPosition(std::int32_t outerX, std::int32_t outerY) = 0;
  virtual void setClientSize(std::int32_t width, std::int32_t height) = 0;
  virtual void setMinimumClientSize(std::int32_t width, std::int32_t height) = 0;
  virtual void setWindowStyle(bool bordered, bool resizable) = 0;
  virtual void minimizeWindow() = 0;
  virtual void maximizeWindow() = 0;
  virtual void restoreWindow() = 0;
  // Full screen in the display mode `mode`, or back to a window of that client size.
  virtual bool setFullscreen(bool fullscreen, const DisplayMode& mode) = 0;
  // 32-bit straight-alpha RGBA, top row first.
  virtual bool setIcon(const std::uint8_t* rgba, std::int32_t width, std::int32_t height) = 0;

  // ---- Cursor (UI thread) ----
  virtual void setCursorShown(bool shown) = 0;  // over the window's client area
  virtual void warpCursor(std::int32_t clientX, std::int32_t clientY) = 0;
  // Keeps the cursor inside the client rectangle; a null rectangle lets it go.
  virtual bool confineCursor(const std::int32_t* clientRect /* x, y, w, h */) = 0;

  // ---- Display (UI thread) ----
  virtual std::vector<DisplayMode> displayModes() = 0;

  // Blocks until the user closes the box.
  virtual void showMessageBox(const std::string& text, const std::string& caption) = 0;
  // The same with a choice of buttons; answers the one chosen.
  virtual BoxAnswer askMessageBox(const std::string& text, const std::string& caption, BoxButtons buttons,
                                  BoxIcon /*icon*/) {
    showMessageBox(text, caption);
    return UnansweredBox(buttons);
  }
};

// The SDL2 driver, or null when SDL cannot open a display.
std::unique_ptr<Video> CreateSdlVideo();
// A window that lives in memory only. Events come from InjectEvent(); message boxes go to
// standard error.
std::unique_ptr<Video> CreateNullVideo();
void InjectEvent(Video& nullVideo, const Event& event);

// Claims the name of this program's window class for the process, so that a second instance
// of the same program can tell. False when another running process holds it already; the
// claim is released when the process ends.
bool ClaimInstance(const std::string& name);

// The window-system drivers a process can run on, by name: "SDL2" (X11, or the driver named by
// SDL_VIDEODRIVER) and "null" (for the engine's own unit tests). One is selected once, explicitly,
// by the start-up or by a test; nothing selects a driver as a side effect.
struct VideoDriver {
  const char* name;
  std::unique_ptr<Video> (*create)();
};
std::span<const VideoDriver> VideoDrivers();

// Selects and starts the named driver for this process (the first selection stays); false,
// with the reason on standard error, when it cannot start or no driver has that name. There is
// no silent fallback: a driver that did not start creates no window, so the start-up fails.
bool SelectVideo(std::string_view name = "SDL2");
void UseVideo(std::unique_ptr<Video> video);  // a driver made by the caller (unit tests)
// The selected driver. Before any selection (a call outside the run), a driver without a
// window, whose facts are all empty: asking a question never opens a display.
Video& GetVideo();
bool VideoReady();   // the selected driver started
void ReleaseVideo();

// SIGINT and SIGTERM, and a lost connection to the display, ask the run to end. The UI thread
// takes each request once, as a close request; the run must be over within `graceMs` of the
// first one, otherwise the process ends with exit code -1 (it is stuck: a Main that no longer
// updates, a driver spinning on a dead connection). SIGPIPE is ignored while watching, so that
// a write to a dead display connection fails instead of ending the process.
void WatchStopRequests(int graceMs);
void StopWatchingStopRequests();
enum class StopRequest : std::uint8_t { Nothing, Signal, DisplayLost };
StopRequest TakeStopRequest();
// Closes the message box that is up, if any (any thread): a stop request must not wait for
// someone to click it.
void CloseMessageBoxes();
// Called by a driver whose display connection broke.
void ReportDisplayLost();
// The display connection broke during this run: nothing more can be shown.
bool DisplayLost();

// Shows a blocking message box, unless nobody can answer it: with no display, or when the
// environment says VOXIL_MESSAGE_BOX=stderr, the text goes to standard error only.
// Always echoed on standard error.
void ShowMessageBox(const std::string& text, const std::string& caption);
// The same box with a choice of buttons, for the game's own questions: answers the button
// chosen, or UnansweredBox(buttons) where nobody can answer.
BoxAnswer AskMessageBox(const std::string& text, const std::string& caption, BoxButtons buttons,
                        BoxIcon icon = BoxIcon::Information);

}  // namespace vxl::platform
