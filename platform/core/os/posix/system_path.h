// The POSIX side's mapping of a clock-named file onto the file system.
#pragma once
#include <string>

#include "platform/core/os/os.h"

namespace platform::os::posix {

// The file system's path of the name: the base as it is, then the clock's
// part with each name spelled as it is stored on disk.
std::string SystemPathOf(const FileName& name);

// A name read from the file system as the clock's GBK text; empty when no
// clock text spells it.
std::string ClockTextOfName(std::string_view systemName);

}  // namespace platform::os::posix
