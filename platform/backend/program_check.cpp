/*
 * Runs the definition check once over the registered windows and handlers; an empty fault text
 * means success and returns silently, any other text is printed before the fatal error.
 */
#include "platform/backend/program_check.h"

#include <cstdio>
#include <string>

#include "platform/backend/fatal_messages.h"
#include "platform/core/fatal.h"
#include "platform/program.h"

namespace platform::backend {

void CheckRegisteredProgram() {
  const ProgramDescription& program = RegisteredProgram();
  const std::string fault = form::CheckDefinitions(program.windows, program.handlers);
  if (fault.empty()) return;
  std::fprintf(stderr, "window definitions: %s\n", fault.c_str());
  FatalError(kDefinitionsBroken);
}

}  // namespace platform::backend
