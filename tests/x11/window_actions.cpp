/*
 * Asks the server to focus or close a window and turns X errors, such as one for a vanished
 * window, into false. A focus request without an error is not yet the result, so GiveFocus then
 * polls HasFocus until the timeout. SendDeleteWindow first checks the window's protocol list, and
 * its true means only that the message went out.
 */
#include "window_actions.h"

#include <X11/Xutil.h>

#include "window_query.h"
#include "x_server.h"

namespace x11test {

bool GiveFocus(Display* display, Window window, std::chrono::milliseconds timeout) {
  {
    XErrorTrap trap(display);
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    if (trap.Failed()) return false;
  }
  return WaitUntil([&] { return HasFocus(display, window); }, timeout);
}

bool SendDeleteWindow(Display* display, Window window) {
  const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
  const Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
  bool takesPart = false;
  {
    XErrorTrap trap(display);
    Atom* atoms = nullptr;
    int count = 0;
    if (XGetWMProtocols(display, window, &atoms, &count)) {
      for (int i = 0; i < count; ++i) takesPart = takesPart || atoms[i] == deleteWindow;
    }
    if (atoms) XFree(atoms);
    if (trap.Failed()) return false;
  }
  if (!takesPart) return false;

  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = protocols;
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(deleteWindow);
  event.xclient.data.l[1] = CurrentTime;
  XErrorTrap trap(display);
  // NoEventMask sends the message to the client that created the window, whatever events it
  // selected.
  XSendEvent(display, window, False, NoEventMask, &event);
  return !trap.Failed();
}

}  // namespace x11test
