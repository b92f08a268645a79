#include "platform/core/lifecycle.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace platform {
namespace {
CleanupRoutine g_cleanup = nullptr;
}

void SetCleanupRoutine(CleanupRoutine routine) { g_cleanup = routine; }

namespace {

// Tests of the real program name a file here to see that the cleanup
// routine ran, and how often.
void NoteCleanupForTests() {
  const char* path = std::getenv("SKINCLOCK_END_TRACE");
  if (!path || !*path) return;
  if (std::FILE* f = std::fopen(path, "a")) {
    std::fputs("cleanup\n", f);
    std::fclose(f);
  }
}

}  // namespace

void RunCleanupRoutine() {
  CleanupRoutine routine = g_cleanup;
  g_cleanup = nullptr;
  if (!routine) return;
  routine();
  NoteCleanupForTests();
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
