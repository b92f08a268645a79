// The process's entry: the platform owns it and calls the program's start
// routine once.
#include <unistd.h>

#include <cstdio>

#include "platform/entry.h"
#include "platform/core/lifecycle.h"
#include "platform/qt/runtime.h"

int main(int argc, char** argv) {
  platform::qt::SetCommandLine(argc, argv);
  std::int32_t result = StartProgram();
  // The end sequence after the message loop has returned.
  platform::RunCleanupRoutine();
  std::fflush(nullptr);
  _exit(result);
}
