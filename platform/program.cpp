/*
 * Holds one process-wide description, whose copied spans still point at the registering program's
 * arrays.
 */
#include "platform/program.h"

namespace platform {
namespace {
ProgramDescription g_program;
}  // namespace

void RegisterProgram(const ProgramDescription& program) { g_program = program; }

const ProgramDescription& RegisteredProgram() { return g_program; }

}  // namespace platform
