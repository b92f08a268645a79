// What a task bar and a window manager read of a window, beyond the
// harness's own queries. None of them fails a test: a window that has gone
// gives an empty answer.
#pragma once
#include <optional>
#include <vector>

#include "harness_basics.h"
#include "x11_types.h"

namespace clockscreen {

// The rectangle of the window's top-level ancestor (the window itself on a
// bare server, the window manager's frame otherwise), border included.
std::optional<x11test::Rect> OuterGeometry(x11test::Display* display, x11test::Window window);

// WM_TRANSIENT_FOR is set: the window belongs to another (no task-bar entry
// of its own in most task bars).
bool IsTransient(x11test::Display* display, x11test::Window window);

struct IconSize {
  int width = 0, height = 0;
  friend bool operator==(const IconSize&, const IconSize&) = default;
};
// The pictures in _NET_WM_ICON, which a task bar shows on the window's button.
std::vector<IconSize> IconSizes(x11test::Display* display, x11test::Window window);

}  // namespace clockscreen
