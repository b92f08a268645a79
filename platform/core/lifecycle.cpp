#include "platform/core/lifecycle.h"

#include <unistd.h>

#include <cstdio>

namespace platform {
namespace {
CleanupRoutine g_cleanup = nullptr;
CleanupRoutine g_observer = nullptr;
}  // namespace

void SetCleanupRoutine(CleanupRoutine routine) { g_cleanup = routine; }

void SetCleanupObserver(CleanupRoutine observer) { g_observer = observer; }

void RunCleanupRoutine() {
  CleanupRoutine routine = g_cleanup;
  g_cleanup = nullptr;
  if (!routine) return;
  routine();
  if (g_observer) g_observer();
}

void DropCleanupRoutine() { g_cleanup = nullptr; }

void EndProgram(int exitCode) {
  RunCleanupRoutine();
  std::fflush(nullptr);
  // The window system is torn down by the process's exit; no handler may run
  // after the cleanup routine, so nothing is unwound.
  _exit(exitCode);
}

}  // namespace platform
