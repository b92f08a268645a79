// The process's run on Windows: the platform owns it from the program's
// main() on and calls the program's start routine once.
#include <cstdio>

#include "platform/core/lifecycle.h"
#include "platform/program.h"
#include "platform/win32/win32_api.h"

namespace platform {

void RunProgram(int, char**, const ProgramDescription& program) {
  RegisterProgram(program);
  std::int32_t result = program.start ? program.start() : 0;
  // The end sequence after the message loop has returned.
  RunCleanupRoutine();
  std::fflush(nullptr);
  ExitProcess(static_cast<UINT>(result));
}

}  // namespace platform
