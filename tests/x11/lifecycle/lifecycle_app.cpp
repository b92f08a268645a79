// lifecycle_app: a program on the platform that walks one road to its end,
// chosen by LIFECYCLE_MODE, and writes what it passed to the end trace.
// Its start routine has the same shape as the clock's: InitRuntime, register
// the cleanup routine, load the start window, run the message loop.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "lifecycle_forms.h"
#include "lifecycle_protocol.h"
#include "platform/platform.h"
#include "platform/program.h"

namespace {

using namespace lifecycle;

void Trace(std::string_view line) {
  const char* path = std::getenv(kTraceVariable);
  if (!path || !*path) return;
  if (std::FILE* f = std::fopen(path, "a")) {
    std::fwrite(line.data(), 1, line.size(), f);
    std::fputc('\n', f);
    std::fclose(f);
  }
}

std::string_view Mode() {
  const char* mode = std::getenv(kModeVariable);
  return mode && *mode ? std::string_view(mode) : kModeLoop;
}

int ExitCode() {
  const char* code = std::getenv(kExitCodeVariable);
  return code ? std::atoi(code) : 0;
}

constexpr platform::UnitRef kMainWindow{kMainWindowId, 0};
constexpr platform::UnitRef kSecondWindow{kSecondWindowId, 0};

void ReplacedRoutine() { Trace(kTraceReplacedRoutine); }
void CleanupRoutine() { Trace(kTraceRoutine); }

// Ever larger blocks, none released, so the address space runs out under
// the test's limit wherever it is set.
void ExhaustMemory() {
  static void* kept[kMaxBlocks];
  std::size_t size = kFirstBlockSize;
  for (void*& block : kept) {
    Trace(std::string(kTraceAllocating) + std::to_string(size));
    block = platform::AllocMemory(size);
    size = NextBlockSize(size);
  }
  Trace(kTraceMemoryNeverRanOut);
}

void OnMainWindowCreated() {
  Trace(kTraceCreated);
  const std::string_view mode = Mode();
  if (mode == kModeEndInCreated) {
    platform::EndProgram(ExitCode());
  } else if (mode == kModeTwoWindows) {
    platform::LoadWindow(kSecondWindow, false);
  } else if (mode == kModeCloseInCreated) {
    platform::DestroyUnit(kMainWindow);
  } else if (mode == kModeDestroyInCreated) {
    platform::DestroyUnit(kMainWindow, true);
  }
}

void OnBoxRightButtonUp(int) {
  Trace(kTraceRightClick);
  const std::string_view mode = Mode();
  if (mode == kModeEnd) {
    platform::EndProgram(ExitCode());
  } else if (mode == kModeFatalUnit) {
    // The second window and its menu exist in the definitions, but the
    // window is not loaded in this mode.
    platform::ReadUnitProperty(platform::UnitRef{kSecondWindowId, 2}, platform::Checked);
  } else if (mode == kModeFatalWindow) {
    platform::DestroyUnit(kSecondWindow);
  } else if (mode == kModeAlloc) {
    ExhaustMemory();
    return;
  } else {
    return;
  }
  Trace(kTraceReturned);
}

const platform::form::HandlerEntry kHandlers[] = {
    {"OnMainWindowCreated", OnMainWindowCreated},
    {"OnBoxRightButtonUp", nullptr, OnBoxRightButtonUp},
};

std::int32_t StartProgram() {
  Trace(kTraceStart);
  platform::InitRuntime();
  platform::SetCleanupRoutine(ReplacedRoutine);
  platform::SetCleanupRoutine(CleanupRoutine);
  platform::LoadStartWindow(kMainWindowId);
  Trace(kTraceLoopEntered);
  platform::RunMessageLoop();
  Trace(kTraceLoopReturned);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  platform::RunProgram(argc, argv, {.windows = Windows(), .handlers = kHandlers, .icons = {}, .start = StartProgram});
}
