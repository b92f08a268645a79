// Qt's X plugin ends the process with exit(1) when its connection to the X
// server breaks (the server died, the session ended). Left to itself, that
// exit runs the static destructors: the clock's globals would be released
// by their destructors instead of by the cleanup routine, which never runs.
//
// An exit handler takes that exit over when the connection is broken: it
// runs the end sequence, the cleanup routine once, and ends the process at
// once with kLostDisplayExitCode, before any static object of the program is
// destroyed. During a fatal error the routine is already dropped and the
// end stays the fatal one, 255. Any other exit() (a test program returning
// from main on Qt's offscreen platform, with no X connection) goes on as it
// would. The platform's own ends never call exit(): they use _exit once the
// end sequence has run.
#include "platform/qt/lost_display.h"

#include <unistd.h>
#include <xcb/xcb.h>

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>

#include "platform/core/fatal.h"
#include "platform/core/lifecycle.h"

namespace platform::qt {
namespace {

// Qt's connection, which lives as long as the application (the program
// never destroys it); null off X.
xcb_connection_t* g_connection = nullptr;

void EndOnLostDisplay() {
  if (!g_connection || !xcb_connection_has_error(g_connection)) return;
  if (FatalErrorUnderWay()) _exit(255);
  RunCleanupRoutine();
  std::fflush(nullptr);
  _exit(kLostDisplayExitCode);
}

}  // namespace

void InstallLostDisplayEnd() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) g_connection = x11->connection();
  std::atexit(EndOnLostDisplay);
}

}  // namespace platform::qt
