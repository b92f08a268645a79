/*
 * Asks the X server about one window: the rectangle of its outermost ancestor, whether it names an
 * owner, and the sizes of its icon pictures. Each query sets up its own XErrorTrap, so an X error
 * turns into an empty or false answer. The queries share no state and need no order of calls.
 */
#include "x_facts.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include "x_server.h"

namespace clockscreen {

using x11test::Rect;
using x11test::XErrorTrap;

std::optional<Rect> OuterGeometry(Display* display, Window window) {
  XErrorTrap trap(display);
  const Window root = DefaultRootWindow(display);
  Window current = window;
  // Climbs until the next parent is the root; a window directly under the root stops in the first
  // round as itself. Eight rounds bound the climb.
  for (int depth = 0; depth < 8; ++depth) {
    Window rootReturn = None, parent = None, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, current, &rootReturn, &parent, &children, &count)) return std::nullopt;
    if (children) XFree(children);
    if (parent == root || parent == None) break;
    current = parent;
  }
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(display, current, &attributes) || trap.Failed()) return std::nullopt;
  // X reports the size without the border, so it is added on both sides: 300 wide with a border of
  // 1 gives 302.
  return Rect{attributes.x, attributes.y, attributes.width + 2 * attributes.border_width,
              attributes.height + 2 * attributes.border_width};
}

bool IsTransient(Display* display, Window window) {
  XErrorTrap trap(display);
  Window owner = None;
  const Status ok = XGetTransientForHint(display, window, &owner);
  return !trap.Failed() && ok && owner != None;
}

std::vector<IconSize> IconSizes(Display* display, Window window) {
  XErrorTrap trap(display);
  const Atom name = XInternAtom(display, "_NET_WM_ICON", False);
  Atom type = None;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  const int rc = XGetWindowProperty(display, window, name, 0, 1 << 22, False, XA_CARDINAL, &type, &format, &items,
                                    &after, &data);
  std::vector<IconSize> sizes;
  if (!trap.Failed() && rc == Success && data && format == 32) {
    // Width, height, then width * height ARGB values, picture after picture;
    // Xlib hands format-32 items out as longs.
    const long* values = reinterpret_cast<const long*>(data);
    // A 16x16 picture takes 2 + 256 items, so the next header is at 258. A picture that claims
    // more items than remain ends the loop; sizes already read are kept.
    for (unsigned long i = 0; i + 2 <= items;) {
      const long width = values[i], height = values[i + 1];
      if (width <= 0 || height <= 0 || static_cast<unsigned long>(width * height) > items - i - 2) break;
      sizes.push_back({static_cast<int>(width), static_cast<int>(height)});
      i += 2 + static_cast<unsigned long>(width * height);
    }
  }
  if (data) XFree(data);
  return sizes;
}

}  // namespace clockscreen
