// The clock as the platform runs it: its windows, its handlers, its icon and
// its start routine in one description.
#pragma once
#include <cstdint>
#include <span>

#include "platform/program.h"

namespace skinclock {

const platform::ProgramDescription& Program();

// The parts of the description.
std::span<const platform::form::HandlerEntry> HandlerTable();
std::int32_t StartProgram();

}  // namespace skinclock
