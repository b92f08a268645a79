// What a program hands to the platform: its window definitions, the handlers
// they bind by name, its icon and its start routine. The program's main()
// passes one description to RunProgram; nothing else links the two.
#pragma once
#include <cstdint>
#include <span>

#include "platform/window_definition.h"

namespace platform {

struct ProgramDescription {
  std::span<const form::WindowDefinition> windows;
  std::span<const form::HandlerEntry> handlers;
  // The program's icon in its sizes (PNG bytes), shown where a window has no
  // icon of its own.
  std::span<const ByteView> icons;
  // Called once after the platform has started; its result is the exit code
  // when it returns (EndProgram ends the process inside it instead).
  std::int32_t (*start)() = nullptr;
};

// Runs the program and ends the process: registers the description, calls
// its start routine and, when that returns, runs the end sequence (the
// cleanup routine once, the start routine's result as exit code). Each
// backend defines it.
[[noreturn]] void RunProgram(int argc, char** argv, const ProgramDescription& program);

// The description the platform works from. RunProgram registers it; a test
// that runs a program inside its own process registers it before InitRuntime.
void RegisterProgram(const ProgramDescription& program);
const ProgramDescription& RegisteredProgram();

}  // namespace platform
