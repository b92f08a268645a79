// Questions about windows on the test's X server. None of them fails a test:
// a window that has gone gives an empty answer (nullopt, empty list, false).
#pragma once
#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "harness_basics.h"
#include "x11_types.h"

namespace x11test {

// The window's inside in root (screen) coordinates; under a window manager
// this is the client window, not the frame.
std::optional<Rect> WindowGeometry(Display* display, Window window);

enum class MapState { Gone, Unmapped, Unviewable, Viewable };
MapState WindowMapState(Display* display, Window window);
// Mapped and all its ancestors mapped: on screen.
bool IsWindowViewable(Display* display, Window window);
// Popup menus and tooltips bypass the window manager this way.
bool IsOverrideRedirect(Display* display, Window window);

// The bounding shape, in window coordinates. An unshaped window gives one
// rectangle covering it; a gone window gives none.
std::vector<Rect> ShapeRectangles(Display* display, Window window);
// True when the window has a bounding shape of its own.
bool IsShaped(Display* display, Window window);
bool ShapeContains(const std::vector<Rect>& shape, int x, int y);

// The title as UTF-8: _NET_WM_NAME, else WM_NAME; empty when there is none.
std::string WindowTitle(Display* display, Window window);
// The names of the atoms in an ATOM[] property, e.g. _NET_WM_WINDOW_TYPE
// ("_NET_WM_WINDOW_TYPE_POPUP_MENU") or _NET_WM_STATE ("_NET_WM_STATE_MODAL").
std::vector<std::string> AtomListProperty(Display* display, Window window, const char* property);
// _NET_WM_PID, or nothing.
std::optional<pid_t> WindowPid(Display* display, Window window);

// The top-level client windows in stacking order, bottom first: children of
// the root, or the client inside each window manager frame. Unmapped ones
// included; filter with IsWindowViewable.
std::vector<Window> ClientWindows(Display* display);

// A listing of the window tree (client windows and the frames around them)
// with map state, pid and title, for failure messages.
std::string DescribeWindows(Display* display);

// The window holding the keyboard focus (kNoWindow, or 1 for PointerRoot).
Window FocusedWindow(Display* display);
// True when the focus is on the window or inside it.
bool HasFocus(Display* display, Window window);

}  // namespace x11test
