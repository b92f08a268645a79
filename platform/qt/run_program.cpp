// The process's run on Qt: the platform owns it from the program's main()
// on and calls the program's start routine once.
#include <unistd.h>

#include <cstdio>

#include "platform/core/lifecycle.h"
#include "platform/program.h"
#include "platform/qt/runtime.h"

namespace platform {

void RunProgram(int argc, char** argv, const ProgramDescription& program) {
  RegisterProgram(program);
  qt::SetCommandLine(argc, argv);
  std::int32_t result = program.start ? program.start() : 0;
  // The end sequence after the message loop has returned.
  RunCleanupRoutine();
  std::fflush(nullptr);
  _exit(result);
}

}  // namespace platform
