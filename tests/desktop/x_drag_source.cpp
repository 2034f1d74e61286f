// Drags one file onto a window the way a file manager does, over the XDND protocol (version 5):
//   x_drag_source WINDOW X Y PATH
// moves the pointer to (X, Y) of WINDOW's client area, offers PATH as a file:// URI, drops it
// when the window accepts, serves the window's request for the data and waits for its
// "finished". Exit code 0 when the drop was accepted and finished, 1 otherwise.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

Display* gDisplay;
Window gSource;
Window gTarget;
Atom gEnter, gPosition, gStatus, gDrop, gFinished, gSelection, gActionCopy, gUriList;

void Send(Atom type, long l1, long l2, long l3, long l4) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = gTarget;
  event.xclient.message_type = type;
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(gSource);
  event.xclient.data.l[1] = l1;
  event.xclient.data.l[2] = l2;
  event.xclient.data.l[3] = l3;
  event.xclient.data.l[4] = l4;
  XSendEvent(gDisplay, gTarget, False, NoEventMask, &event);
  XFlush(gDisplay);
}

// The next event, or false when none came within the deadline.
bool NextEvent(XEvent& event, std::chrono::steady_clock::time_point deadline) {
  while (!XPending(gDisplay)) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd fd{ConnectionNumber(gDisplay), POLLIN, 0};
    poll(&fd, 1, static_cast<int>(left.count()));
  }
  XNextEvent(gDisplay, &event);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: x_drag_source WINDOW X Y PATH\n");
    return 2;
  }
  gDisplay = XOpenDisplay(nullptr);
  if (!gDisplay) return 1;
  gTarget = static_cast<Window>(std::strtoul(argv[1], nullptr, 0));
  const int x = std::atoi(argv[2]);
  const int y = std::atoi(argv[3]);
  const std::string uri = std::string("file://") + argv[4] + "\r\n";

  const Window root = DefaultRootWindow(gDisplay);
  gSource = XCreateSimpleWindow(gDisplay, root, 0, 0, 1, 1, 0, 0, 0);
  gEnter = XInternAtom(gDisplay, "XdndEnter", False);
  gPosition = XInternAtom(gDisplay, "XdndPosition", False);
  gStatus = XInternAtom(gDisplay, "XdndStatus", False);
  gDrop = XInternAtom(gDisplay, "XdndDrop", False);
  gFinished = XInternAtom(gDisplay, "XdndFinished", False);
  gSelection = XInternAtom(gDisplay, "XdndSelection", False);
  gActionCopy = XInternAtom(gDisplay, "XdndActionCopy", False);
  gUriList = XInternAtom(gDisplay, "text/uri-list", False);

  int rootX = 0, rootY = 0;
  Window child = 0;
  XTranslateCoordinates(gDisplay, gTarget, root, x, y, &rootX, &rootY, &child);
  // The pointer is where the drop happens, as with a real drag.
  XWarpPointer(gDisplay, None, root, 0, 0, 0, 0, rootX, rootY);
  XSetSelectionOwner(gDisplay, gSelection, gSource, CurrentTime);

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  Send(gEnter, 5L << 24, static_cast<long>(gUriList), 0, 0);
  Send(gPosition, 0, (static_cast<long>(rootX) << 16) | rootY, CurrentTime, static_cast<long>(gActionCopy));
  bool dropped = false;
  XEvent event;
  while (NextEvent(event, deadline)) {
    if (event.type == ClientMessage && event.xclient.message_type == gStatus) {
      if (dropped) continue;
      if (!(event.xclient.data.l[1] & 1)) {
        std::fprintf(stderr, "x_drag_source: the window refused the drop\n");
        return 1;
      }
      Send(gDrop, 0, CurrentTime, 0, 0);
      dropped = true;
    } else if (event.type == SelectionRequest) {
      const XSelectionRequestEvent& request = event.xselectionrequest;
      XSelectionEvent reply{};
      reply.type = SelectionNotify;
      reply.requestor = request.requestor;
      reply.selection = request.selection;
      reply.target = request.target;
      reply.time = request.time;
      reply.property = None;
      if (request.target == gUriList) {
        XChangeProperty(gDisplay, request.requestor, request.property, gUriList, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(uri.data()), static_cast<int>(uri.size()));
        reply.property = request.property;
      }
      XSendEvent(gDisplay, request.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
      XFlush(gDisplay);
    } else if (event.type == ClientMessage && event.xclient.message_type == gFinished) {
      XCloseDisplay(gDisplay);
      return 0;
    }
  }
  std::fprintf(stderr, "x_drag_source: no %s from the window\n", dropped ? "XdndFinished" : "XdndStatus");
  return 1;
}
