// Which window a top-level window is transient for (its owner, to a window
// manager), read through Xlib, which the harness's headers keep out of the
// tests.
#pragma once
#include "x11_types.h"

namespace lifecycle_test {

// WM_TRANSIENT_FOR, or kNoWindow when the window has none or is gone.
x11test::Window TransientFor(x11test::Display* display, x11test::Window window);

}  // namespace lifecycle_test
