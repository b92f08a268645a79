// Things a test does to a window other than input: focus it, close it the
// way a user's close button would.
#pragma once

#include <chrono>

#include "harness_basics.h"
#include "x11_types.h"

namespace x11test {

// Gives the window the keyboard focus (as `xdotool windowfocus --sync`) and
// waits until the server reports it; false when that did not happen. Needed
// on a bare server after a modal window or a message box closed.
bool GiveFocus(Display* display, Window window, std::chrono::milliseconds timeout = kDefaultTimeout);

// Asks the window to close with a WM_DELETE_WINDOW client message, as a
// window manager does; the program decides what happens. False when the
// window is gone or does not take part in WM_DELETE_WINDOW.
bool SendDeleteWindow(Display* display, Window window);

}  // namespace x11test
