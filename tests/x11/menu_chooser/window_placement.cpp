/*
 * Measures, moves, minimises, activates and covers top-level windows through plain Xlib calls,
 * either acting on a window directly or asking the window manager by a client message sent to the
 * root window. RequestMinimise and ActivateAsTaskBar fill in such a message and pass it to
 * SendToWindowManager, which returns once the server has taken it, not once the window manager has
 * acted, so a caller has to wait for the effect itself. MoveWindowTo and the CoveringWindow
 * constructor do wait for theirs. Windows can vanish between two requests, so the code that talks
 * to the server about a window does so under an XErrorTrap.
 */
#include "window_placement.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "window_query.h"
#include "x_server.h"

namespace menu_chooser {

using x11test::Rect;
using x11test::XErrorTrap;

// Climbs from parent to parent until the root is next. For a client inside a frame, the first
// round finds the frame as parent, the second finds the root and measures the frame. More than
// eight levels give nothing, as does a window that vanishes on the way.
std::optional<Rect> OuterRect(Display* display, Window window) {
  Window current = window;
  for (int depth = 0; depth < 8; ++depth) {
    XErrorTrap trap(display);
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    const Status ok = XQueryTree(display, current, &root, &parent, &children, &count);
    // Xlib allocates the child list, which is not needed here; it is freed before any return.
    if (children) XFree(children);
    if (trap.Failed() || !ok) return std::nullopt;
    if (parent == root) {
      XWindowAttributes a{};
      if (!XGetWindowAttributes(display, current, &a) || trap.Failed()) return std::nullopt;
      // X counts width and height without the border, while x and y are the border's outer corner:
      // a width of 100 with a border of 2 gives 104.
      return Rect{a.x, a.y, a.width + 2 * a.border_width, a.height + 2 * a.border_width};
    }
    current = parent;
  }
  return std::nullopt;
}

bool MoveWindowTo(Display* display, Window window, int x, int y) {
  {
    XErrorTrap trap(display);
    XMoveWindow(display, window, x, y);
    if (trap.Failed()) return false;
  }
  return x11test::WaitUntil([&] {
    const auto at = x11test::WindowGeometry(display, window);
    return at && at->x == x && at->y == y;
  });
}

std::vector<long> Property32(Display* display, Window window, const char* property) {
  XErrorTrap trap(display);
  Atom type = 0;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  // Reads from the start of the property, at most 64 items of 32 bits.
  const int status = XGetWindowProperty(display, window, XInternAtom(display, property, False), 0, 64, False,
                                        AnyPropertyType, &type, &format, &items, &after, &data);
  std::vector<long> values;
  if (status == Success && !trap.Failed() && data && format == 32) {
    // Xlib hands out 32-bit items as an array of C long, even where long has 64 bits, so a cast to
    // a 32-bit type would misread them.
    const auto* longs = reinterpret_cast<const long*>(data);
    values.assign(longs, longs + items);
  }
  if (data) XFree(data);
  return values;
}

namespace {

// A client message to the window manager about `window`.
void SendToWindowManager(Display* display, XEvent& e) {
  XErrorTrap trap(display);
  XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
  // Brings back any error of the send while the trap is still in place.
  XSync(display, False);
}

XEvent ClientMessageFor(Window window) {
  // Zeroes the data words, so callers set just the ones their message uses.
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = window;
  e.xclient.format = 32;
  return e;
}

}  // namespace

void RequestMinimise(Display* display, Window window, MinimiseRequest how) {
  XEvent e = ClientMessageFor(window);
  if (how == MinimiseRequest::ChangeState) {
    e.xclient.message_type = XInternAtom(display, "WM_CHANGE_STATE", False);
    e.xclient.data.l[0] = IconicState;
  } else {
    e.xclient.message_type = XInternAtom(display, "_NET_WM_STATE", False);
    e.xclient.data.l[0] = 1;  // add
    e.xclient.data.l[1] = static_cast<long>(XInternAtom(display, "_NET_WM_STATE_HIDDEN", False));
    e.xclient.data.l[3] = 2;  // from a pager
  }
  SendToWindowManager(display, e);
}

void ActivateAsTaskBar(Display* display, Window window) {
  XEvent e = ClientMessageFor(window);
  e.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
  e.xclient.data.l[0] = 2;  // from a pager or task bar
  e.xclient.data.l[1] = CurrentTime;
  SendToWindowManager(display, e);
}

CoveringWindow::CoveringWindow(Display* display, Rect area) : display_(display) {
  XErrorTrap trap(display);
  window_ = XCreateSimpleWindow(display, DefaultRootWindow(display), area.x, area.y, area.width, area.height, 0, 0,
                                BlackPixel(display, DefaultScreen(display)));
  XSizeHints hints{};
  // Marks position and size as the user's choice, which window managers usually respect instead of
  // placing the window themselves.
  hints.flags = USPosition | USSize;
  hints.x = area.x;
  hints.y = area.y;
  hints.width = area.width;
  hints.height = area.height;
  XSetWMNormalHints(display, window_, &hints);
  XStoreName(display, window_, "cover");
  XMapRaised(display, window_);
  XSync(display, False);
  x11test::WaitUntil([&] { return x11test::IsWindowViewable(display, window_); });
}

CoveringWindow::~CoveringWindow() {
  XErrorTrap trap(display_);
  XDestroyWindow(display_, window_);
  XSync(display_, False);
}

std::vector<Window> StackingOrder(Display* display) {
  std::vector<Window> order;
  for (long w : Property32(display, DefaultRootWindow(display), "_NET_CLIENT_LIST_STACKING"))
    order.push_back(static_cast<Window>(w));
  return order;
}

void MinimiseAsWindowManager(Display* display, Window window) {
  XErrorTrap trap(display);
  const Atom wmState = XInternAtom(display, "WM_STATE", False);
  const long state[2] = {IconicState, 0};
  // WM_STATE is written before the unmap, so a client that reads it on UnmapNotify already finds
  // IconicState.
  XChangeProperty(display, window, wmState, wmState, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(state),
                  2);
  XUnmapWindow(display, window);
  XSync(display, False);
}

}  // namespace menu_chooser
