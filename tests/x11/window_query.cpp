/*
 * Answers questions about windows by asking the X server anew each time; nothing is cached.
 * Attributes, Children and ReadProperty trap the errors of their Xlib calls and hand back plain
 * values, on which most of the public functions build. A window can change or vanish between two
 * requests, so an answer made from several of them, such as a line of DescribeWindows, may mix
 * moments. ClientWindows and DescribeWindows walk down the tree from the root, while HasFocus
 * walks up from the focus window.
 */
#include "window_query.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>

#include "x_server.h"

#include <sstream>

namespace x11test {

namespace {

// With False the server creates a name it does not know yet, so asking for an unused property
// gives a valid atom and ReadProperty then finds nothing under it.
Atom AtomNamed(Display* display, const char* name) { return XInternAtom(display, name, False); }

// One property's raw value; empty when absent or the window is gone.
struct Property {
  Atom type = None;
  int format = 0;
  std::vector<unsigned char> bytes;  // format 32 items are longs, as Xlib hands them out
  unsigned long items = 0;
};

// A property that exists without items still gives a value, with empty bytes, so a caller must
// check the item count before it reads the first one.
std::optional<Property> ReadProperty(Display* display, Window window, Atom name) {
  XErrorTrap trap(display);
  Atom type = None;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  // The length counts 4-byte units, so at most 4 MiB are read and a longer value is cut there.
  const int rc = XGetWindowProperty(display, window, name, 0, 1 << 20, False, AnyPropertyType, &type,
                                    &format, &items, &after, &data);
  const bool failed = trap.Failed() || rc != Success || type == None;
  std::optional<Property> result;
  if (!failed && data) {
    Property p;
    p.type = type;
    p.format = format;
    p.items = items;
    // Xlib stores each 32-bit item in a long: where a long has 8 bytes, 3 atoms take 24 bytes
    // here, not 12.
    const size_t itemSize = format == 32 ? sizeof(long) : static_cast<size_t>(format / 8);
    p.bytes.assign(data, data + items * itemSize);
    result = std::move(p);
  }
  if (data) XFree(data);
  return result;
}

bool HasProperty(Display* display, Window window, Atom name) {
  return ReadProperty(display, window, name).has_value();
}

std::optional<XWindowAttributes> Attributes(Display* display, Window window) {
  XErrorTrap trap(display);
  XWindowAttributes attributes{};
  const Status ok = XGetWindowAttributes(display, window, &attributes);
  if (trap.Failed() || !ok) return std::nullopt;
  return attributes;
}

std::vector<Window> Children(Display* display, Window window) {
  XErrorTrap trap(display);
  Window root = None, parent = None, *children = nullptr;
  unsigned count = 0;
  const Status ok = XQueryTree(display, window, &root, &parent, &children, &count);
  std::vector<Window> result;
  if (!trap.Failed() && ok && children) result.assign(children, children + count);
  if (children) XFree(children);
  return result;
}

// Below a window manager's frame the client is the window that carries
// WM_STATE (or, before the manager set it, _NET_WM_PID).
void CollectClients(Display* display, Window window, int depth, std::vector<Window>& out) {
  static const char* const kClientMarks[] = {"WM_STATE", "_NET_WM_PID"};
  // XQueryTree lists children bottom first, which gives the result its stacking order.
  for (Window child : Children(display, window)) {
    bool isClient = false;
    for (const char* mark : kClientMarks) isClient = isClient || HasProperty(display, child, AtomNamed(display, mark));
    // A marked window ends the descent, so a client's own subwindows are not listed. With the
    // root's children at depth 0, the search reaches five levels below the root.
    if (isClient) {
      out.push_back(child);
    } else if (depth < 4) {
      CollectClients(display, child, depth + 1, out);
    }
  }
}

}  // namespace

std::optional<Rect> WindowGeometry(Display* display, Window window) {
  auto attributes = Attributes(display, window);
  if (!attributes) return std::nullopt;
  XErrorTrap trap(display);
  int x = 0, y = 0;
  Window child = None;
  // The attributes give a position relative to the parent, so the origin of the window's inside is
  // translated to the root instead: a borderless client at (4, 24) in a frame whose inside starts
  // at (100, 50) gives (104, 74).
  XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
  if (trap.Failed()) return std::nullopt;
  return Rect{x, y, attributes->width, attributes->height};
}

MapState WindowMapState(Display* display, Window window) {
  auto attributes = Attributes(display, window);
  if (!attributes) return MapState::Gone;
  switch (attributes->map_state) {
    case IsViewable:
      return MapState::Viewable;
    case IsUnviewable:
      return MapState::Unviewable;
    default:
      return MapState::Unmapped;
  }
}

bool IsWindowViewable(Display* display, Window window) {
  return WindowMapState(display, window) == MapState::Viewable;
}

bool IsOverrideRedirect(Display* display, Window window) {
  auto attributes = Attributes(display, window);
  return attributes && attributes->override_redirect;
}

std::vector<Rect> ShapeRectangles(Display* display, Window window) {
  XErrorTrap trap(display);
  int count = 0, ordering = 0;
  XRectangle* rects = XShapeGetRectangles(display, window, ShapeBounding, &count, &ordering);
  std::vector<Rect> result;
  if (!trap.Failed() && rects) {
    for (int i = 0; i < count; ++i) result.push_back({rects[i].x, rects[i].y, rects[i].width, rects[i].height});
  }
  if (rects) XFree(rects);
  return result;
}

bool IsShaped(Display* display, Window window) {
  XErrorTrap trap(display);
  Bool boundingShaped = False, clipShaped = False;
  int xb, yb, xc, yc;
  unsigned wb, hb, wc, hc;
  XShapeQueryExtents(display, window, &boundingShaped, &xb, &yb, &wb, &hb, &clipShaped, &xc, &yc, &wc, &hc);
  return !trap.Failed() && boundingShaped;
}

// The rectangles count as one union; an empty list, as from a gone window, contains no point.
bool ShapeContains(const std::vector<Rect>& shape, int x, int y) {
  for (const Rect& r : shape) {
    if (r.Contains(x, y)) return true;
  }
  return false;
}

std::string WindowTitle(Display* display, Window window) {
  for (const char* name : {"_NET_WM_NAME", "WM_NAME"}) {
    auto p = ReadProperty(display, window, AtomNamed(display, name));
    // A property that is there but empty also ends the search: an empty _NET_WM_NAME is returned
    // without a look at WM_NAME.
    if (p && p->format == 8) return std::string(p->bytes.begin(), p->bytes.end());
  }
  return {};
}

std::vector<std::string> AtomListProperty(Display* display, Window window, const char* property) {
  std::vector<std::string> names;
  auto p = ReadProperty(display, window, AtomNamed(display, property));
  if (!p || p->format != 32 || p->type != XA_ATOM) return names;
  const auto* atoms = reinterpret_cast<const long*>(p->bytes.data());
  for (unsigned long i = 0; i < p->items; ++i) {
    // A trap for each atom means that one without a name is skipped alone; the others stay, in
    // property order.
    XErrorTrap trap(display);
    char* name = XGetAtomName(display, static_cast<Atom>(atoms[i]));
    if (!trap.Failed() && name) names.emplace_back(name);
    if (name) XFree(name);
  }
  return names;
}

std::optional<pid_t> WindowPid(Display* display, Window window) {
  auto p = ReadProperty(display, window, AtomNamed(display, "_NET_WM_PID"));
  if (!p || p->format != 32 || p->items < 1) return std::nullopt;
  return static_cast<pid_t>(*reinterpret_cast<const long*>(p->bytes.data()));
}

std::vector<Window> ClientWindows(Display* display) {
  std::vector<Window> clients;
  CollectClients(display, DefaultRootWindow(display), 0, clients);
  return clients;
}

namespace {

void DescribeTree(Display* display, Window window, int depth, std::ostringstream& out) {
  for (Window child : Children(display, window)) {
    const auto geometry = WindowGeometry(display, child);
    const auto pid = WindowPid(display, child);
    // Indexed by MapState, so the order must match the enum's.
    static const char* const kStates[] = {"gone", "unmapped", "unviewable", "viewable"};
    // std::hex stays set on the stream, so std::dec has to undo it before the geometry and the
    // pid.
    out << std::string(static_cast<size_t>(depth) * 2, ' ') << "0x" << std::hex << child << std::dec << ' '
        << kStates[static_cast<int>(WindowMapState(display, child))];
    if (geometry) out << ' ' << *geometry;
    if (IsOverrideRedirect(display, child)) out << " override-redirect";
    if (pid) out << " pid " << *pid;
    const std::string title = WindowTitle(display, child);
    if (!title.empty()) out << " \"" << title << '"';
    out << '\n';
    // DescribeWindows starts at depth 1, so the listing covers three levels below the root.
    if (depth < 3) DescribeTree(display, child, depth + 1, out);
  }
}

}  // namespace

std::string DescribeWindows(Display* display) {
  std::ostringstream out;
  out << "windows on " << DisplayString(display) << ":\n";
  DescribeTree(display, DefaultRootWindow(display), 1, out);
  return out.str();
}

Window FocusedWindow(Display* display) {
  Window focus = None;
  int revert = 0;
  XGetInputFocus(display, &focus, &revert);
  return focus;
}

bool HasFocus(Display* display, Window window) {
  // None and PointerRoot are not windows to walk up from: the loop below then ends at once and the
  // answer is false. Its 16 steps also bound the walk should the tree change meanwhile.
  Window focus = FocusedWindow(display);
  const Window root = DefaultRootWindow(display);
  // Walk up from the focus window to the root.
  for (int depth = 0; focus != None && focus != PointerRoot && depth < 16; ++depth) {
    // Compared before the root check, so asking about the root itself gives true once the walk
    // arrives there.
    if (focus == window) return true;
    if (focus == root) return false;
    XErrorTrap trap(display);
    Window rootReturn = None, parent = None, *children = nullptr;
    unsigned count = 0;
    const Status ok = XQueryTree(display, focus, &rootReturn, &parent, &children, &count);
    if (children) XFree(children);
    if (trap.Failed() || !ok) return false;
    focus = parent;
  }
  return false;
}

}  // namespace x11test
