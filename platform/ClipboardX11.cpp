// The CLIPBOARD selection on an Xlib connection of its own. X has no clipboard store: the
// program that copied something owns the selection and must answer every program that pastes,
// for as long as it owns it. A thread of this connection does that answering, so that pasting
// into another program works whatever the game and the UI thread are busy with, and it also
// asks other owners for their content on behalf of the game.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/Desktop.hpp"

namespace vxl::platform {
namespace {

using Clock = std::chrono::steady_clock;

// Another program that owns the selection must answer within this time; one that does not
// (hung, or gone without giving the selection up) must not hold the game.
constexpr auto kOwnerPatience = std::chrono::seconds(3);
// Larger pastes are refused rather than held in memory.
constexpr std::size_t kMaxPaste = 256u << 20;

std::string Latin1ToUtf8(const std::uint8_t* bytes, std::size_t size) {
  std::string out;
  out.reserve(size);
  for (std::size_t i = 0; i < size; ++i) {
    const std::uint8_t c = bytes[i];
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// Latin-1 for the old STRING target: characters past U+00FF become '?'.
std::vector<std::uint8_t> Utf8ToLatin1(const std::vector<std::uint8_t>& utf8) {
  std::vector<std::uint8_t> out;
  for (std::size_t i = 0; i < utf8.size();) {
    const std::uint8_t c = utf8[i];
    const std::size_t length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    if (length == 2 && i + 1 < utf8.size() && c <= 0xC3)
      out.push_back(static_cast<std::uint8_t>(((c & 0x1F) << 6) | (utf8[i + 1] & 0x3F)));
    else
      out.push_back(length == 1 && c < 0x80 ? c : '?');
    i += length;
  }
  return out;
}

// Another program can close its window before its paste is answered, and the answer then
// fails on the server. Xlib's handler of such errors is one for the process, and its default
// ends the process: the clipboard's own connection's errors are ignored here (the paste is
// lost, nothing else), the others go to the handler that was there before.
std::atomic<Display*> gClipboardDisplay{nullptr};
XErrorHandler gPreviousHandler = nullptr;

int OnXError(Display* display, XErrorEvent* error) {
  if (display == gClipboardDisplay.load()) return 0;
  return gPreviousHandler ? gPreviousHandler(display, error) : 0;
}

struct Atoms {
  Atom clipboard, targets, timestamp, utf8, text, textPlain, png, incr, property;
  explicit Atoms(Display* d)
      : clipboard(XInternAtom(d, "CLIPBOARD", False)),
        targets(XInternAtom(d, "TARGETS", False)),
        timestamp(XInternAtom(d, "TIMESTAMP", False)),
        utf8(XInternAtom(d, "UTF8_STRING", False)),
        text(XInternAtom(d, "TEXT", False)),
        textPlain(XInternAtom(d, "text/plain;charset=utf-8", False)),
        png(XInternAtom(d, "image/png", False)),
        incr(XInternAtom(d, "INCR", False)),
        property(XInternAtom(d, "VOXIL_CLIPBOARD", False)) {}
};

class X11Clipboard final : public Clipboard {
 public:
  explicit X11Clipboard(Display* display)
      : m_display(display),
        m_atoms(display),
        m_window(XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0)),
        m_wake(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
    // Incremental transfers arrive as property changes on this window.
    XSelectInput(m_display, m_window, PropertyChangeMask);
    const long extended = XExtendedMaxRequestSize(m_display);
    const long words = extended > 0 ? extended : XMaxRequestSize(m_display);
    m_largestReply = static_cast<std::size_t>(words) * 4 - 1024;
    XFlush(m_display);
    m_thread = std::thread([this] { serve(); });
  }

  ~X11Clipboard() override {
    {
      std::lock_guard lock(m_mutex);
      m_stopping = true;
    }
    wake();
    m_thread.join();
    XDestroyWindow(m_display, m_window);
    gClipboardDisplay.store(nullptr);
    XCloseDisplay(m_display);
    close(m_wake);
  }

  bool put(ClipFormat format, std::vector<std::uint8_t> bytes) override {
    Command command{Command::Put, format, std::move(bytes)};
    run(command);
    return command.ok;
  }

  std::optional<std::vector<std::uint8_t>> take(ClipFormat format) override {
    Command command{Command::Take, format, {}};
    run(command);
    return std::move(command.result);
  }

 private:
  struct Command {
    enum Kind { Put, Take } kind;
    ClipFormat format;
    std::vector<std::uint8_t> bytes;
    bool done = false;
    bool ok = false;
    std::optional<std::vector<std::uint8_t>> result;
  };

  // A paste from another owner in progress: the targets still to try, and the bytes so far
  // when it comes in pieces (INCR).
  struct Fetch {
    Command* command = nullptr;
    std::vector<Atom> targets;
    std::size_t next = 0;
    Atom asked = None;
    bool listing = true;  // TARGETS asked first: only formats the owner offers are asked for
    bool incremental = false;
    std::vector<std::uint8_t> bytes;
    Clock::time_point deadline;
  };

  void run(Command& command) {
    std::unique_lock lock(m_mutex);
    if (m_stopping) return;
    m_commands.push_back(&command);
    wake();
    m_done.wait(lock, [&] { return command.done; });
  }

  void wake() {
    const std::uint64_t one = 1;
    (void)!write(m_wake, &one, sizeof one);
  }

  void finish(Command* command) {
    std::lock_guard lock(m_mutex);
    command->done = true;
    m_done.notify_all();
  }

  void serve() {
    const int connection = ConnectionNumber(m_display);
    for (;;) {
      Command* command = nullptr;
      {
        std::lock_guard lock(m_mutex);
        if (m_stopping) break;
        // One paste at a time: a second waits until the first is answered.
        if (!m_fetch.command && !m_commands.empty()) {
          command = m_commands.front();
          m_commands.pop_front();
        }
      }
      if (command) start(command);
      while (XPending(m_display) > 0) {
        XEvent event;
        XNextEvent(m_display, &event);
        handle(event);
      }
      if (m_fetch.command && Clock::now() >= m_fetch.deadline) endFetch(std::nullopt);
      XFlush(m_display);
      int waitMs = -1;
      if (m_fetch.command) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(m_fetch.deadline - Clock::now());
        waitMs = static_cast<int>(std::max<long long>(0, left.count()) + 1);
      }
      {
        std::lock_guard lock(m_mutex);
        if (m_stopping) break;
        if (!m_fetch.command && !m_commands.empty()) continue;
      }
      pollfd fds[2] = {{connection, POLLIN, 0}, {m_wake, POLLIN, 0}};
      poll(fds, 2, waitMs);
      std::uint64_t count = 0;
      if (fds[1].revents & POLLIN) (void)!read(m_wake, &count, sizeof count);
    }
    // Whoever still waits gets nothing.
    std::lock_guard lock(m_mutex);
    if (m_fetch.command) m_fetch.command->done = true;
    for (Command* waiting : m_commands) waiting->done = true;
    m_commands.clear();
    m_done.notify_all();
  }

  void start(Command* command) {
    if (command->kind == Command::Put) {
      m_content.clear();
      m_content.emplace_back(command->format, std::move(command->bytes));
      XSetSelectionOwner(m_display, m_atoms.clipboard, m_window, CurrentTime);
      m_owner = XGetSelectionOwner(m_display, m_atoms.clipboard) == m_window;
      if (!m_owner) m_content.clear();
      command->ok = m_owner;
      finish(command);
      return;
    }
    // What this process put there is answered from here: asking the server would have this
    // thread wait for its own answer.
    if (m_owner) {
      for (const auto& [format, bytes] : m_content)
        if (format == command->format) command->result = bytes;
      finish(command);
      return;
    }
    if (XGetSelectionOwner(m_display, m_atoms.clipboard) == None) {
      finish(command);
      return;
    }
    m_fetch = Fetch{};
    m_fetch.command = command;
    if (command->format == ClipFormat::Text)
      m_fetch.targets = {m_atoms.utf8, m_atoms.textPlain, XA_STRING};
    else
      m_fetch.targets = {m_atoms.png};
    ask(m_atoms.targets);
  }

  void ask(Atom target) {
    m_fetch.asked = target;
    m_fetch.incremental = false;
    m_fetch.bytes.clear();
    m_fetch.deadline = Clock::now() + kOwnerPatience;
    XDeleteProperty(m_display, m_window, m_atoms.property);
    XConvertSelection(m_display, m_atoms.clipboard, target, m_atoms.property, m_window, CurrentTime);
  }

  // The owner's list of formats: the wanted ones it does not offer are not asked for. (Some
  // owners would answer any question with what they hold, a picture as "text".) An owner that
  // gives no list is asked for each in turn.
  void keepOffered(Atom type, int format, const std::vector<long>& offered) {
    m_fetch.listing = false;
    if (type != XA_ATOM || format != 32) return;
    std::erase_if(m_fetch.targets, [&](Atom wanted) {
      return std::find(offered.begin(), offered.end(), static_cast<long>(wanted)) == offered.end();
    });
  }

  void askNext() {
    if (m_fetch.next >= m_fetch.targets.size()) {
      endFetch(std::nullopt);
      return;
    }
    ask(m_fetch.targets[m_fetch.next++]);
  }

  void endFetch(std::optional<std::vector<std::uint8_t>> bytes) {
    Command* command = m_fetch.command;
    if (bytes && m_fetch.asked == XA_STRING) {
      const std::string utf8 = Latin1ToUtf8(bytes->data(), bytes->size());
      bytes.emplace(utf8.begin(), utf8.end());
    }
    command->result = std::move(bytes);
    m_fetch = Fetch{};
    XDeleteProperty(m_display, m_window, m_atoms.property);
    finish(command);
  }

  // Reads and deletes the transfer property: its type and its bytes (format 8), or its items
  // (format 32, as longs, Xlib's way).
  bool readProperty(Atom& type, std::vector<std::uint8_t>& out, int* formatOut = nullptr,
                    std::vector<long>* items = nullptr) {
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(m_display, m_window, m_atoms.property, 0, LONG_MAX / 4, True, AnyPropertyType, &type,
                           &format, &count, &after, &data) != Success)
      return false;
    out.clear();
    if (data && format == 8) out.assign(data, data + count);
    if (data && format == 32 && items) {
      const long* longs = reinterpret_cast<const long*>(data);
      items->assign(longs, longs + count);
    }
    if (formatOut) *formatOut = format;
    if (data) XFree(data);
    return true;
  }

  void handle(const XEvent& event) {
    switch (event.type) {
      case SelectionRequest:
        answer(event.xselectionrequest);
        break;
      case SelectionClear:
        if (event.xselectionclear.selection == m_atoms.clipboard) {
          m_owner = false;
          m_content.clear();
        }
        break;
      case SelectionNotify: {
        const XSelectionEvent& notify = event.xselection;
        if (!m_fetch.command || notify.selection != m_atoms.clipboard || notify.requestor != m_window) break;
        if (m_fetch.listing) {
          Atom type = None;
          int format = 0;
          std::vector<std::uint8_t> ignored;
          std::vector<long> offered;
          if (notify.property != None && readProperty(type, ignored, &format, &offered))
            keepOffered(type, format, offered);
          else
            m_fetch.listing = false;
          askNext();
          break;
        }
        if (notify.property == None) {
          askNext();  // the owner has no such format: try the next
          break;
        }
        Atom type = None;
        std::vector<std::uint8_t> bytes;
        if (!readProperty(type, bytes)) {
          askNext();
          break;
        }
        if (type == m_atoms.incr) {
          // The owner sends the rest in pieces, each answered by deleting it (done above).
          m_fetch.incremental = true;
          m_fetch.deadline = Clock::now() + kOwnerPatience;
          break;
        }
        endFetch(std::move(bytes));
        break;
      }
      case PropertyNotify: {
        const XPropertyEvent& change = event.xproperty;
        if (!m_fetch.command || !m_fetch.incremental || change.atom != m_atoms.property ||
            change.state != PropertyNewValue)
          break;
        Atom type = None;
        std::vector<std::uint8_t> piece;
        if (!readProperty(type, piece)) {
          endFetch(std::nullopt);
          break;
        }
        if (piece.empty()) {
          endFetch(std::move(m_fetch.bytes));  // a piece of nothing ends the transfer
          break;
        }
        if (m_fetch.bytes.size() + piece.size() > kMaxPaste) {
          std::fprintf(stderr, "Voxil: the clipboard holds more than %zu bytes; not pasted.\n", kMaxPaste);
          endFetch(std::nullopt);
          break;
        }
        m_fetch.bytes.insert(m_fetch.bytes.end(), piece.begin(), piece.end());
        m_fetch.deadline = Clock::now() + kOwnerPatience;
        break;
      }
      default:
        break;
    }
  }

  const std::vector<std::uint8_t>* owned(ClipFormat format) const {
    for (const auto& [kind, bytes] : m_content)
      if (kind == format) return &bytes;
    return nullptr;
  }

  void answer(const XSelectionRequestEvent& request) {
    XSelectionEvent reply{};
    reply.type = SelectionNotify;
    reply.display = request.display;
    reply.requestor = request.requestor;
    reply.selection = request.selection;
    reply.target = request.target;
    reply.time = request.time;
    reply.property = None;
    // Clients older than the ICCCM give no property: the target's name stands for it.
    const Atom property = request.property == None ? request.target : request.property;
    const std::vector<std::uint8_t>* text = owned(ClipFormat::Text);
    const std::vector<std::uint8_t>* png = owned(ClipFormat::Png);
    if (m_owner && request.selection == m_atoms.clipboard && request.owner == m_window) {
      if (request.target == m_atoms.targets) {
        std::vector<Atom> list = {m_atoms.targets, m_atoms.timestamp};
        if (text) list.insert(list.end(), {m_atoms.utf8, m_atoms.textPlain, m_atoms.text, XA_STRING});
        if (png) list.push_back(m_atoms.png);
        XChangeProperty(m_display, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(list.data()), static_cast<int>(list.size()));
        reply.property = property;
      } else if (request.target == m_atoms.timestamp) {
        const long time = CurrentTime;
        XChangeProperty(m_display, request.requestor, property, XA_INTEGER, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&time), 1);
        reply.property = property;
      } else if (text && (request.target == m_atoms.utf8 || request.target == m_atoms.textPlain ||
                          request.target == m_atoms.text)) {
        const Atom type = request.target == m_atoms.text ? m_atoms.utf8 : request.target;
        if (send(request.requestor, property, type, *text)) reply.property = property;
      } else if (text && request.target == XA_STRING) {
        if (send(request.requestor, property, XA_STRING, Utf8ToLatin1(*text))) reply.property = property;
      } else if (png && request.target == m_atoms.png) {
        if (send(request.requestor, property, m_atoms.png, *png)) reply.property = property;
      }
    }
    XSendEvent(m_display, request.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
  }

  // In one piece, up to the largest request the server takes (16 MiB on a usual server);
  // a larger content is refused rather than sent in pieces.
  bool send(Window requestor, Atom property, Atom type, const std::vector<std::uint8_t>& bytes) {
    if (bytes.size() > m_largestReply) {
      std::fprintf(stderr, "Voxil: the clipboard content (%zu bytes) is too large for the display to pass on.\n",
                   bytes.size());
      return false;
    }
    XChangeProperty(m_display, requestor, property, type, 8, PropModeReplace, bytes.data(),
                    static_cast<int>(bytes.size()));
    return true;
  }

  Display* m_display;
  Atoms m_atoms;
  Window m_window;
  int m_wake;
  std::size_t m_largestReply = 0;

  // The serving thread's own state.
  bool m_owner = false;
  std::vector<std::pair<ClipFormat, std::vector<std::uint8_t>>> m_content;
  Fetch m_fetch;

  std::mutex m_mutex;
  std::condition_variable m_done;
  std::deque<Command*> m_commands;
  bool m_stopping = false;
  std::thread m_thread;  // last: started when everything above is ready
};

}  // namespace

std::unique_ptr<Clipboard> CreateX11Clipboard() {
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "Voxil: the clipboard needs a display, and none could be opened.\n");
    return nullptr;
  }
  gClipboardDisplay.store(display);
  static const bool installed [[maybe_unused]] = [] {
    gPreviousHandler = XSetErrorHandler(OnXError);
    return true;
  }();
  return std::make_unique<X11Clipboard>(display);
}

}  // namespace vxl::platform
