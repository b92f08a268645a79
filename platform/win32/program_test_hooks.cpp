// Linked only into the build of the program that the Wine scenarios run
// (skinclock_testable), never into the program users run, which reads no
// environment variables of its own:
//   SKINCLOCK_END_TRACE            a file to which "cleanup" is appended each
//                                  time the cleanup routine runs
//   SKINCLOCK_FATAL_BOX_TIMEOUT_MS the fatal error box answers itself after
//                                  that many milliseconds
//   SKINCLOCK_TEST_LOCAL_TIME      "2024-01-01 11:59:50": the local time
//                                  starts there and runs on with the box's
//                                  milliseconds. A program under Wine takes
//                                  its time from the system whatever a
//                                  preloaded library fakes, so the test build
//                                  carries its own.
#include <cstdio>
#include <cstdlib>

#include "platform/core/lifecycle.h"
#include "platform/core/time_source.h"
#include "platform/win32/fatal_box.h"

namespace {

const char* g_tracePath = nullptr;

void NoteCleanup() {
  if (std::FILE* f = std::fopen(g_tracePath, "ab")) {
    std::fputs("cleanup\n", f);
    std::fclose(f);
  }
}

class FakedLocalTime : public platform::TimeSource {
 public:
  FakedLocalTime(platform::TimeSource& system, platform::DateTime start)
      : system_(system), startBoxMs_(system.BoxMilliseconds()), local_(start, 0) {}
  std::int64_t BoxMilliseconds() override { return system_.BoxMilliseconds(); }
  platform::DateTime LocalNow() override {
    local_.SetBoxMilliseconds(system_.BoxMilliseconds() - startBoxMs_);
    return local_.LocalNow();
  }

 private:
  platform::TimeSource& system_;
  std::int64_t startBoxMs_;
  platform::ManualTimeSource local_;  // only its calendar arithmetic
};

void FakeLocalTime(const char* when) {
  platform::DateTime t;
  if (std::sscanf(when, "%d-%d-%d %d:%d:%d", &t.year, &t.month, &t.day, &t.hour, &t.minute, &t.second) != 6)
    return;
  static FakedLocalTime faked(platform::CurrentTimeSource(), t);
  platform::SetTimeSource(&faked);
}

// Before main: the hooks are in place before the program can start or end.
const bool g_installed = [] {
  if (const char* trace = std::getenv("SKINCLOCK_END_TRACE"); trace && *trace) {
    g_tracePath = trace;
    platform::SetCleanupObserver(NoteCleanup);
  }
  if (const char* ms = std::getenv("SKINCLOCK_FATAL_BOX_TIMEOUT_MS"); ms && *ms)
    platform::win32::AnswerFatalBoxAfter(std::atoi(ms));
  if (const char* when = std::getenv("SKINCLOCK_TEST_LOCAL_TIME"); when && *when) FakeLocalTime(when);
  return true;
}();

}  // namespace
