/*
 * Looks up a window's owner, turning X errors into kNoWindow.
 */
#include "window_owner.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "x_server.h"

namespace lifecycle_test {

x11test::Window TransientFor(x11test::Display* display, x11test::Window window) {
  // Set before the request, because Xlib's default error handler ends the process.
  x11test::XErrorTrap trap(display);
  ::Window owner = None;
  const bool found = XGetTransientForHint(display, window, &owner) != 0;
  if (trap.Failed() || !found) return x11test::kNoWindow;
  return owner;
}

}  // namespace lifecycle_test
