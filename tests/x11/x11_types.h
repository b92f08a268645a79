// The X11 types of the harness's interface, declared without Xlib, whose
// macros (None, Bool, Status, True, IsViewable...) collide with GoogleTest
// and Qt. A test that includes Xlib as well sees the very same types.
#pragma once

struct _XDisplay;  // Xlib's Display

namespace x11test {

using Display = ::_XDisplay;
using Window = unsigned long;  // an XID, as Xlib's Window
inline constexpr Window kNoWindow = 0;

}  // namespace x11test
