// The window system on SDL2 (X11 under Linux).
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <signal.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/CursorX11.hpp"
#include "platform/Desktop.hpp"
#include "platform/KeymapSDL.hpp"
#include "platform/Pads.hpp"
#include "platform/Video.hpp"

namespace vxl::platform {
namespace {

// A broken connection to the X server is not the end of the process (Xlib's default): the run
// is asked to end, and every later call on the dead connection returns at once.
int OnConnectionLost(Display*) {
  ReportDisplayLost();
  return 0;
}
// Xlib locks the display for the thread that met the broken connection before it calls this,
// expecting the process to end here; it never unlocks it. The engine goes on, and every other
// thread's next call on the connection (the UI thread's event pump, the main thread's swap)
// would wait for that lock for ever, so the run could not end the normal way.
void KeepRunningAfterConnectionLost(Display* display, void*) {
  ReportDisplayLost();
  XUnlockDisplay(display);
}

// SDL shows a box on X11 in a process of its own, forked by the thread that asked for it, and
// waits for that process to end. While a box is up: that thread, and the children it had
// before (a sanitizer's symbolizer, say), which are not the box.
struct OpenBox {
  std::mutex mutex;
  pid_t thread = 0;
  std::vector<pid_t> childrenBefore;
  bool closed = false;  // by a stop request
};
OpenBox gBox;

std::vector<pid_t> ChildrenOf(pid_t thread) {
  std::ifstream file("/proc/self/task/" + std::to_string(thread) + "/children");
  std::vector<pid_t> children;
  for (pid_t child = 0; file >> child;) children.push_back(child);
  return children;
}

bool NotMergeable(const SDL_Event& event) {
  return event.type != SDL_MOUSEMOTION || event.motion.which == SDL_TOUCH_MOUSEID;
}

class VideoSDL final : public Video {
 public:
  ~VideoSDL() override {
    m_cursorQuery.store(nullptr);
    m_cursor.reset();
    m_uiCursor.reset();
    // With the server gone, SDL would wait on the dead connection for replies that never come;
    // what it holds goes with the process.
    if (DisplayLost()) return;
    if (m_window) SDL_DestroyWindow(m_window);
    if (m_initialised) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // SDL's per-thread storage (its error text) of this thread, the UI thread, which SDL did not
    // make and so never frees; it is made again if SDL is used once more.
    SDL_TLSCleanup();
  }

  const char* name() const override { return "SDL2"; }

  std::string driver() const override {
    const char* current = m_initialised ? SDL_GetCurrentVideoDriver() : nullptr;
    return current ? current : "";
  }

  bool init() override {
    // The engine decides when a close request ends the run, and quits by itself.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // Lost focus must not minimise a full-screen window behind the player's back.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // Signals are the engine's (they must work whatever the UI thread is doing).
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // X11 unless the user names another driver: SDL would otherwise fall back to a driver
    // without a screen ("offscreen") when the X server is slow to answer, and run invisibly.
    // (SDL_VIDEODRIVER in the environment overrides a hint of normal priority.)
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      std::fprintf(stderr, "SDL video (%s): %s\n", SDL_GetHint(SDL_HINT_VIDEODRIVER), SDL_GetError());
      return false;
    }
    m_initialised = true;
    m_quitEvent = SDL_RegisterEvents(1);
    return m_quitEvent != static_cast<Uint32>(-1);
  }

  DisplayInfo display() override {
    DisplayInfo info;
    SDL_DisplayMode mode{};
    if (SDL_GetCurrentDisplayMode(0, &mode) == 0) {
      info.width = mode.w;
      info.height = mode.h;
      info.refreshHz = mode.refresh_rate;
    }
    SDL_Rect usable{0, 0, info.width, info.height};
    SDL_GetDisplayUsableBounds(0, &usable);
    info.usableX = usable.x;
    info.usableY = usable.y;
    info.usableWidth = usable.w;
    info.usableHeight = usable.h;
    return info;
  }

  bool createWindow(const WindowSpec& wanted) override {
    // SDL_CreateWindow would start the video subsystem by itself after a failed init, and the
    // run would go on with a window the log says does not exist.
    if (m_window || !m_initialised) return false;
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
    if (wanted.borderless) flags |= SDL_WINDOW_BORDERLESS;
    if (wanted.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (wanted.fullscreen) flags |= SDL_WINDOW_FULLSCREEN;
    // The GPU layer asks for a GL 3.3 core context on this window.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    m_window = SDL_CreateWindow(wanted.title.c_str(), wanted.x, wanted.y, wanted.width, wanted.height, flags);
    if (!m_window) {
      std::fprintf(stderr, "SDL_CreateWindow: %s\n", SDL_GetError());
      return false;
    }
    m_title = wanted.title;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(m_window, &info) && info.subsystem == SDL_SYSWM_X11) {
      m_x11Display = info.info.x11.display;
      m_connection.store(ConnectionNumber(m_x11Display));
      XSetIOErrorHandler(OnConnectionLost);
      XSetIOErrorExitHandler(m_x11Display, KeepRunningAfterConnectionLost, nullptr);
      if (!m_cursor) m_cursor = std::make_unique<CursorQuery>(DisplayString(m_x11Display));
      m_cursorQuery.store(m_cursor->usable() ? m_cursor.get() : nullptr);
    }
    refresh();
    return true;
  }

  bool hasWindow() const override { return m_window != nullptr; }

  bool destroyWindow() override {
    if (!m_window) return false;
    m_cursorQuery.store(nullptr);
    m_connection.store(-1);
    // SDL waits for the server to confirm the window has gone; a dead server never does. The
    // window went with the server.
    if (!DisplayLost()) SDL_DestroyWindow(m_window);
    m_window = nullptr;
    m_x11Display = nullptr;
    refresh();
    SDL_Event quit{};
    quit.type = m_quitEvent;
    return SDL_PushEvent(&quit) >= 0;
  }

  void* nativeWindow() const override { return m_window; }

  PumpResult pumpOne(Event& out) override {
    SDL_Event event;
    // Nothing more comes from a dead connection, and reading it could only wait: what is queued
    // already (the quit request, above all) is still taken.
    if (DisplayLost()) {
      while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) {
        if (event.type == m_quitEvent) return PumpResult::Quit;
        if (translate(event, out)) return PumpResult::Event;
      }
      return PumpResult::Empty;
    }
    PumpResult result = PumpResult::Empty;
    // Events the engine has no use for are skipped within the same call.
    while (SDL_PollEvent(&event)) {
      if (event.type == m_quitEvent) return PumpResult::Quit;
      if (translate(event, out)) {
        if (out.kind == EventKind::MouseMove) takeFollowingMotion(out);
        result = PumpResult::Event;
        break;
      }
    }
    // Often enough that the main thread's frame reads fresh facts without a round trip, but
    // not on every idle pass: asking the server for the cursor costs a round trip each time.
    const auto now = std::chrono::steady_clock::now();
    if (result == PumpResult::Event || now - m_lastRefresh >= kIdleRefresh) {
      m_lastRefresh = now;
      refresh();
    }
    return result;
  }

  // A dead connection reads as ready for good: waiting on it would not wait at all.
  int eventDescriptor() const override {
    return m_x11Display && !DisplayLost() ? ConnectionNumber(m_x11Display) : -1;
  }

  bool eventsWaiting() override {
    if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return true;
    // Events read from the connection along with a reply (the cursor query's, say) wait in
    // Xlib's queue, where the descriptor no longer shows them.
    return m_x11Display && !DisplayLost() && XEventsQueued(m_x11Display, QueuedAlready) > 0;
  }

  void showWindow() override {
    if (!reachable()) return;
    SDL_ShowWindow(m_window);
    SDL_RaiseWindow(m_window);
    refresh();
  }

  void setTitle(const std::string& utf8) override {
    m_title = utf8;
    if (reachable()) SDL_SetWindowTitle(m_window, utf8.c_str());
  }

  std::string title() const override { return m_title; }

  WindowFacts queryWindow() override {
    refresh();
    return snapshot();
  }

  WindowFacts snapshot() const override {
    std::lock_guard lock(m_factsMutex);
    return m_facts;
  }

  void requestCursor() override {
    if (CursorQuery* query = m_cursorQuery.load(); query && !DisplayLost()) query->ask();
  }

  bool refreshCursor() override {
    CursorQuery* query = m_cursorQuery.load();
    int x = 0, y = 0;
    if (!query || DisplayLost() || !query->answer(x, y)) return false;
    std::lock_guard lock(m_factsMutex);
    m_facts.cursorX = x - (m_facts.x + m_facts.borderLeft);
    m_facts.cursorY = y - (m_facts.y + m_facts.borderTop);
    m_facts.cursorScreenX = x;
    m_facts.cursorScreenY = y;
    return true;
  }

  bool wantsLookEachFrame() const override { return !m_cursorQuery.load() || Pads::AnyOpen(); }

  // A server that has gone leaves the end of its stream on the socket; peeking leaves Xlib's
  // reading as it was.
  bool displayStillThere() override {
    if (DisplayLost()) return false;
    const int connection = m_connection.load();
    char byte = 0;
    if (connection < 0 || recv(connection, &byte, 1, MSG_PEEK | MSG_DONTWAIT) != 0) return true;
    ReportDisplayLost();
    return false;
  }

  void setWindowPosition(std::int32_t outerX, std::int32_t outerY) override {
    if (!reachable()) return;
    int top = 0, left = 0;
    SDL_GetWindowBordersSize(m_window, &top, &left, nullptr, nullptr);
    SDL_SetWindowPosition(m_window, outerX + left, outerY + top);  // SDL places the client area
    refresh();
  }

  void setClientSize(std::int32_t width, std::int32_t height) override {
    if (!reachable()) return;
    SDL_SetWindowSize(m_window, width, height);
    refresh();
  }

  void setMinimumClientSize(std::int32_t width, std::int32_t height) override {
    if (reachable()) SDL_SetWindowMinimumSize(m_window, width, height);
  }

  void setWindowStyle(bool bordered, bool resizable) override {
    if (!reachable()) return;
    SDL_SetWindowBordered(m_window, bordered ? SDL_TRUE : SDL_FALSE);
    SDL_SetWindowResizable(m_window, resizable ? SDL_TRUE : SDL_FALSE);
    refresh();
  }

  void minimizeWindow() override { change(SDL_MinimizeWindow); }
  void maximizeWindow() override { change(SDL_MaximizeWindow); }
  void restoreWindow() override { change(SDL_RestoreWindow); }

  bool setFullscreen(bool fullscreen, const DisplayMode& mode) override {
    if (!reachable()) return false;
    bool done = true;
    if (fullscreen) {
      SDL_DisplayMode wanted{};
      wanted.w = mode.width;
      wanted.h = mode.height;
      wanted.refresh_rate = mode.refreshHz;
      done = SDL_SetWindowDisplayMode(m_window, &wanted) == 0 &&
             SDL_SetWindowFullscreen(m_window, SDL_WINDOW_FULLSCREEN) == 0;
      if (done) coverScreenWithoutWindowManager(mode);
    } else {
      done = SDL_SetWindowFullscreen(m_window, 0) == 0;
      if (done) SDL_SetWindowSize(m_window, mode.width, mode.height);
    }
    if (!done) std::fprintf(stderr, "SDL full screen: %s\n", SDL_GetError());
    refresh();
    return done;
  }

  bool setIcon(const std::uint8_t* rgba, std::int32_t width, std::int32_t height) override {
    if (!reachable() || !rgba || width <= 0 || height <= 0) return false;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(rgba), width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return false;
    SDL_SetWindowIcon(m_window, surface);  // SDL keeps its own copy
    SDL_FreeSurface(surface);
    return true;
  }

  void setCursorShown(bool shown) override { SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE); }

  void warpCursor(std::int32_t clientX, std::int32_t clientY) override {
    if (reachable()) SDL_WarpMouseInWindow(m_window, clientX, clientY);
    refresh();
  }

  bool confineCursor(const std::int32_t* clientRect) override {
    if (!reachable()) return false;
    if (!clientRect) return SDL_SetWindowMouseRect(m_window, nullptr) == 0;
    const SDL_Rect rect{clientRect[0], clientRect[1], clientRect[2], clientRect[3]};
    return SDL_SetWindowMouseRect(m_window, &rect) == 0;
  }

  std::vector<DisplayMode> displayModes() override {
    std::vector<DisplayMode> modes;
    const int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i) {
      SDL_DisplayMode mode{};
      if (SDL_GetDisplayMode(0, i, &mode) == 0) modes.push_back({mode.w, mode.h, mode.refresh_rate});
    }
    return modes;
  }

  void showMessageBox(const std::string& text, const std::string& caption) override {
    askMessageBox(text, caption, BoxButtons::Ok, BoxIcon::Error);
  }

  // The desktop's own box, drawn in this process. SDL's box is drawn by a forked child, which
  // inherits every lock another thread holds at that moment (the game's, Mesa's, the
  // allocator's) and can wait on one for ever: it is only the fallback where GTK cannot run.
  BoxAnswer askMessageBox(const std::string& text, const std::string& caption, BoxButtons buttons,
                          BoxIcon icon) override {
    if (const std::optional<BoxAnswer> answer = RunDesktopMessageBox(text, caption, buttons, icon)) return *answer;
    return sdlMessageBox(text, caption, buttons, icon);
  }

 private:
  BoxAnswer sdlMessageBox(const std::string& text, const std::string& caption, BoxButtons buttons, BoxIcon icon) {
    {
      std::lock_guard lock(gBox.mutex);
      gBox.thread = static_cast<pid_t>(syscall(SYS_gettid));
      gBox.childrenBefore = ChildrenOf(gBox.thread);
      gBox.closed = false;
    }
    const BoxAnswer unanswered = UnansweredBox(buttons);
    std::vector<SDL_MessageBoxButtonData> choices;
    const auto add = [&](BoxAnswer answer, const char* label) {
      Uint32 flags = 0;
      if (answer == unanswered) flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
      if (answer == BoxAnswer::Ok || answer == BoxAnswer::Yes) flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
      choices.push_back({flags, static_cast<int>(answer), label});
    };
    switch (buttons) {
      case BoxButtons::Ok: add(BoxAnswer::Ok, "OK"); break;
      case BoxButtons::OkCancel: add(BoxAnswer::Cancel, "Cancel"); add(BoxAnswer::Ok, "OK"); break;
      case BoxButtons::YesNo: add(BoxAnswer::No, "No"); add(BoxAnswer::Yes, "Yes"); break;
    }
    const SDL_MessageBoxData data{
        icon == BoxIcon::Error ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION,
        nullptr, caption.c_str(), text.c_str(), static_cast<int>(choices.size()), choices.data(), nullptr};
    int chosen = -1;
    const int shown = SDL_ShowMessageBox(&data, &chosen);
    bool closed = false;
    {
      std::lock_guard lock(gBox.mutex);
      gBox.thread = 0;
      closed = gBox.closed;
    }
    // A box closed by a stop request reports its process's end as a failure: it is none.
    if (shown != 0 && !closed) std::fprintf(stderr, "message box: %s\n", SDL_GetError());
    if (shown != 0 || chosen < 0) return unanswered;
    return static_cast<BoxAnswer>(chosen);
  }

  // Other windows of the process (the splash) are not the engine's window: their moves, focus
  // and pointer must not read as the main window's.
  bool fromOtherWindow(Uint32 windowId) const {
    return m_window && windowId != 0 && windowId != SDL_GetWindowID(m_window);
  }

  bool translate(const SDL_Event& event, Event& out) {
    out = Event{};
    switch (event.type) {
      case SDL_QUIT:  // a signal (Ctrl+C, kill) asks the application to close
        out.kind = EventKind::Close;
        return true;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        out.kind = event.type == SDL_KEYDOWN ? EventKind::KeyDown : EventKind::KeyUp;
        out.key = KeyCodeFromSdl(event.key.keysym.sym, event.key.keysym.scancode);
        out.alt = (event.key.keysym.mod & KMOD_ALT) != 0;
        return true;
      case SDL_TEXTINPUT:
        out.kind = EventKind::Text;
        out.text = event.text.text;
        return !out.text.empty();
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (event.button.which == SDL_TOUCH_MOUSEID || fromOtherWindow(event.button.windowID)) return false;
        out.kind = event.type == SDL_MOUSEBUTTONDOWN ? EventKind::ButtonDown : EventKind::ButtonUp;
        out.button = ButtonFromSdl(event.button.button);
        out.x = event.button.x;
        out.y = event.button.y;
        return true;
      case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID) return false;  // touches come as such
        if (fromOtherWindow(event.motion.windowID)) return false;
        out.kind = EventKind::MouseMove;
        out.x = event.motion.x;
        out.y = event.motion.y;
        return true;
      case SDL_MOUSEWHEEL: {
        const int flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
        out.kind = EventKind::Wheel;
        out.wheelX = event.wheel.x * flip;
        out.wheelY = event.wheel.y * flip;
        return out.wheelX != 0 || out.wheelY != 0;
      }
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP:
        return translateFinger(event.tfinger, out);
      case SDL_CONTROLLERDEVICEADDED:
      case SDL_CONTROLLERDEVICEREMOVED:
      case SDL_JOYDEVICEADDED:
      case SDL_JOYDEVICEREMOVED:
        out.kind = EventKind::DeviceChanged;
        return true;
      case SDL_WINDOWEVENT:
        return !fromOtherWindow(event.window.windowID) && translateWindowEvent(event.window, out);
      case SDL_DROPFILE:
        return translateDrop(event.drop, out);
      case SDL_DROPTEXT:
        SDL_free(event.drop.file);  // SDL gives the text to whoever takes the event
        return false;
      default:
        return false;
    }
  }

  // SDL's drop carries no position: the pointer is where the file was let go, and the server
  // is asked where it is now (SDL's own idea of it is not updated while the drag source holds
  // the pointer, nor after another client moved it).
  bool translateDrop(const SDL_DropEvent& drop, Event& out) {
    if (!drop.file) return false;
    out.kind = EventKind::FileDropped;
    out.text = drop.file;
    SDL_free(drop.file);
    if (!m_window || !m_x11Display || DisplayLost()) return true;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(m_window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
    ::Window root = 0, child = 0;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned int buttons = 0;
    if (XQueryPointer(m_x11Display, info.info.x11.window, &root, &child, &rootX, &rootY, &x, &y, &buttons)) {
      out.x = x;
      out.y = y;
    }
    return true;
  }

  // A moving pointer reports far more positions than frames can use; waiting motions right
  // behind this one are merged into it (the last position counts), so that a key or button
  // after them is not held up behind a long queue.
  void takeFollowingMotion(Event& out) {
    SDL_Event next;
    while (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 && !NotMergeable(next)) {
      SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_MOUSEMOTION, SDL_MOUSEMOTION);
      out.x = next.motion.x;
      out.y = next.motion.y;
    }
  }

  // Finger positions come normalised to the window; the engine wants client pixels.
  bool translateFinger(const SDL_TouchFingerEvent& finger, Event& out) {
    const WindowFacts facts = snapshot();
    out.kind = finger.type == SDL_FINGERDOWN ? EventKind::TouchDown
               : finger.type == SDL_FINGERUP ? EventKind::TouchUp
                                              : EventKind::TouchMove;
    out.touchId = finger.fingerId;
    out.x = static_cast<std::int32_t>(finger.x * static_cast<float>(facts.clientWidth));
    out.y = static_cast<std::int32_t>(finger.y * static_cast<float>(facts.clientHeight));
    return true;
  }

  // SDL asks the window manager for full screen; where there is none (a bare X server), nobody
  // answers and the window would stay as it was. It is then placed over the screen directly.
  void coverScreenWithoutWindowManager(const DisplayMode& mode) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(m_window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    Display* display = info.info.x11.display;
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const bool managed = check != None &&
                         XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, AnyPropertyType,
                                            &type, &format, &count, &after, &data) == Success &&
                         count > 0;
    if (data) XFree(data);
    if (managed) return;
    XMoveResizeWindow(display, info.info.x11.window, 0, 0, static_cast<unsigned>(mode.width),
                      static_cast<unsigned>(mode.height));
    XRaiseWindow(display, info.info.x11.window);
    XSync(display, False);
  }

  // SDL's global cursor position is refreshed only by real device motion; a warp (by this or
  // another program) would go unseen. The server is asked instead, once SDL's own requests (a
  // warp among them) have been carried out.
  void readCursor(int& x, int& y) {
    if (m_x11Display && !m_uiCursor) m_uiCursor = std::make_unique<CursorQuery>(DisplayString(m_x11Display));
    if (m_uiCursor && m_uiCursor->usable()) {
      XSync(m_x11Display, False);
      if (m_uiCursor->answer(x, y)) return;
    }
    SDL_GetGlobalMouseState(&x, &y);
  }

  void change(void (*operation)(SDL_Window*)) {
    if (!reachable()) return;
    operation(m_window);
    refresh();
  }

  // Reads what SDL knows of the window (it keeps most of it without asking the server) and the
  // cursor, into the snapshot.
  void refresh() {
    if (DisplayLost()) return;  // the last facts stand: the server can no longer be asked
    WindowFacts facts;
    if (m_window) {
      int cx = 0, cy = 0, top = 0, left = 0, bottom = 0, right = 0;
      SDL_GetWindowPosition(m_window, &cx, &cy);
      SDL_GetWindowSize(m_window, &facts.clientWidth, &facts.clientHeight);
      SDL_GetWindowBordersSize(m_window, &top, &left, &bottom, &right);  // 0s when unknown
      facts.borderLeft = left;
      facts.borderTop = top;
      facts.borderRight = right;
      facts.borderBottom = bottom;
      facts.x = cx - left;
      facts.y = cy - top;
      facts.outerWidth = facts.clientWidth + left + right;
      facts.outerHeight = facts.clientHeight + top + bottom;
      readCursor(facts.cursorScreenX, facts.cursorScreenY);
      facts.cursorX = facts.cursorScreenX - cx;
      facts.cursorY = facts.cursorScreenY - cy;
      const Uint32 flags = SDL_GetWindowFlags(m_window);
      facts.focused = flags & SDL_WINDOW_INPUT_FOCUS;
      facts.minimized = flags & SDL_WINDOW_MINIMIZED;
      facts.maximized = flags & SDL_WINDOW_MAXIMIZED;
      facts.visible = flags & SDL_WINDOW_SHOWN;
      facts.fullscreen = flags & SDL_WINDOW_FULLSCREEN;
      facts.bordered = !(flags & SDL_WINDOW_BORDERLESS);
      facts.resizable = flags & SDL_WINDOW_RESIZABLE;
    }
    std::lock_guard lock(m_factsMutex);
    m_facts = facts;
  }

  static bool translateWindowEvent(const SDL_WindowEvent& window, Event& out) {
    switch (window.event) {
      case SDL_WINDOWEVENT_CLOSE: out.kind = EventKind::Close; return true;
      case SDL_WINDOWEVENT_FOCUS_GAINED: out.kind = EventKind::FocusGained; return true;
      case SDL_WINDOWEVENT_FOCUS_LOST: out.kind = EventKind::FocusLost; return true;
      case SDL_WINDOWEVENT_MINIMIZED: out.kind = EventKind::Minimized; return true;
      case SDL_WINDOWEVENT_MAXIMIZED: out.kind = EventKind::Maximized; return true;
      case SDL_WINDOWEVENT_RESTORED: out.kind = EventKind::Restored; return true;
      case SDL_WINDOWEVENT_MOVED:
        out.kind = EventKind::Moved;
        out.x = window.data1;
        out.y = window.data2;
        return true;
      case SDL_WINDOWEVENT_SIZE_CHANGED:
        out.kind = EventKind::Resized;
        out.x = window.data1;
        out.y = window.data2;
        return true;
      default:
        return false;
    }
  }

  // The window exists and the server that shows it is still there.
  bool reachable() const { return m_window && !DisplayLost(); }

  static constexpr std::chrono::milliseconds kIdleRefresh{4};
  std::chrono::steady_clock::time_point m_lastRefresh{};
  SDL_Window* m_window = nullptr;
  bool m_initialised = false;
  Uint32 m_quitEvent = 0;
  std::string m_title;
  Display* m_x11Display = nullptr;  // SDL's connection, when the window is on X11
  std::atomic<int> m_connection{-1};  // its socket, for any thread to look at
  std::unique_ptr<CursorQuery> m_cursor;             // the main thread's, made with the first window
  std::unique_ptr<CursorQuery> m_uiCursor;           // the UI thread's own
  std::atomic<CursorQuery*> m_cursorQuery{nullptr};  // the same while a window exists and it works
  mutable std::mutex m_factsMutex;
  WindowFacts m_facts;
};

}  // namespace

std::unique_ptr<Video> CreateSdlVideo() { return std::make_unique<VideoSDL>(); }

// Ends the box's process: its window goes with its connection, and the waiting thread goes
// on. Only the children of the thread showing the box are looked at, so nothing else the game
// started is touched.
void CloseMessageBoxes() {
  CloseDialogs();
  std::lock_guard lock(gBox.mutex);
  if (gBox.thread == 0) return;
  for (const pid_t child : ChildrenOf(gBox.thread)) {
    if (std::find(gBox.childrenBefore.begin(), gBox.childrenBefore.end(), child) != gBox.childrenBefore.end()) continue;
    gBox.closed = true;
    kill(child, SIGKILL);
  }
}

}  // namespace vxl::platform
