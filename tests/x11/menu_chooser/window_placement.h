// Where a top-level window stands with its frame, and moving it the way a
// window manager would: what the chooser tests need beyond the harness.
#pragma once

#include <optional>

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

}  // namespace menu_chooser
