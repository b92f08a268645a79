// Where a top-level window stands with its frame, its window-manager hints,
// and moving or minimising it the way a window manager or a pager would:
// what the chooser tests need beyond the harness.
#pragma once

#include <optional>
#include <vector>

#include "harness_basics.h"
#include "x11_types.h"

namespace menu_chooser {

// The rectangle, in root coordinates, of the root's child that holds the
// window: a window manager's frame, or the window itself on a bare server.
std::optional<x11test::Rect> OuterRect(x11test::Display* display, x11test::Window window);

// Moves a window of a bare server (no window manager) so that its top-left
// corner is at (x, y), and waits until the server reports it there. False
// when that did not happen.
bool MoveWindowTo(x11test::Display* display, x11test::Window window, int x, int y);

// The items of a property of 32-bit items, whatever its type
// (_MOTIF_WM_HINTS); empty when the window has none.
std::vector<long> Property32(x11test::Display* display, x11test::Window window, const char* property);

// Asks the window manager to minimise the window the way a pager or a key
// binding does: a WM_CHANGE_STATE client message for IconicState, or a
// _NET_WM_STATE one adding _NET_WM_STATE_HIDDEN.
enum class MinimiseRequest { ChangeState, HiddenState };
void RequestMinimise(x11test::Display* display, x11test::Window window, MinimiseRequest how);

// Asks the window manager to bring the window up, as a task bar does when
// its button is clicked (_NET_ACTIVE_WINDOW).
void ActivateAsTaskBar(x11test::Display* display, x11test::Window window);

// Another program's plain window over an area of the screen, from creation
// to destruction; a window manager frames and stacks it like any other.
class CoveringWindow {
 public:
  CoveringWindow(x11test::Display* display, x11test::Rect area);
  ~CoveringWindow();
  CoveringWindow(const CoveringWindow&) = delete;
  CoveringWindow& operator=(const CoveringWindow&) = delete;
  x11test::Window window() const { return window_; }

 private:
  x11test::Display* display_;
  x11test::Window window_;
};

// The managed windows from the bottom of the stack to its top
// (_NET_CLIENT_LIST_STACKING), as the window manager keeps them.
std::vector<x11test::Window> StackingOrder(x11test::Display* display);

// On a bare server, does to the window what a window manager does when it
// minimises it: marks it IconicState in WM_STATE and unmaps it.
void MinimiseAsWindowManager(x11test::Display* display, x11test::Window window);

}  // namespace menu_chooser
