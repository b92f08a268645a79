// Linked only into the builds of a program that the X11 scenarios run
// (skinclock_testable, lifecycle_app), never into the program users run,
// which reads no environment variables of its own. Two variables let a
// scenario watch the end of a real process:
//   SKINCLOCK_END_TRACE            a file to which "cleanup" is appended each
//                                  time the cleanup routine runs
//   SKINCLOCK_FATAL_BOX_TIMEOUT_MS the fatal error box answers itself after
//                                  that many milliseconds, so a run whose box
//                                  nobody looks at still ends
#include <cstdio>
#include <cstdlib>

#include "platform/core/lifecycle.h"
#include "platform/qt/fatal_box.h"

namespace {

const char* g_tracePath = nullptr;

void NoteCleanup() {
  if (std::FILE* f = std::fopen(g_tracePath, "a")) {
    std::fputs("cleanup\n", f);
    std::fclose(f);
  }
}

// Before main: the hooks are in place before the program can end.
const bool g_installed = [] {
  const char* trace = std::getenv("SKINCLOCK_END_TRACE");
  if (trace && *trace) {
    g_tracePath = trace;
    platform::SetCleanupObserver(NoteCleanup);
  }
  if (const char* ms = std::getenv("SKINCLOCK_FATAL_BOX_TIMEOUT_MS"); ms && *ms) {
    platform::qt::AnswerFatalBoxAfter(std::atoi(ms));
  }
  return true;
}();

}  // namespace
