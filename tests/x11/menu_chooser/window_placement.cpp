#include "window_placement.h"

#include <X11/Xlib.h>

#include "window_query.h"
#include "x_server.h"

namespace menu_chooser {

using x11test::Rect;
using x11test::XErrorTrap;

std::optional<Rect> OuterRect(Display* display, Window window) {
  Window current = window;
  for (int depth = 0; depth < 8; ++depth) {
    XErrorTrap trap(display);
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    const Status ok = XQueryTree(display, current, &root, &parent, &children, &count);
    if (children) XFree(children);
    if (trap.Failed() || !ok) return std::nullopt;
    if (parent == root) {
      XWindowAttributes a{};
      if (!XGetWindowAttributes(display, current, &a) || trap.Failed()) return std::nullopt;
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

}  // namespace menu_chooser
