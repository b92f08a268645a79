// The Windows side's mapping of a clock-named file onto the file system.
// A system path here is the UTF-16 name as UTF-8 bytes (an unpaired
// surrogate kept as its own sequence), so it maps back to the same name.
#pragma once
#include <string>
#include <string_view>

#include "platform/core/os/os.h"

namespace platform::os::win32 {

// The file's UTF-16 name: the base as it is, then the clock's GBK part.
std::wstring WidePathOf(const FileName& name);

// A UTF-16 name as the clock's GBK text; empty when no clock text spells it.
std::string ClockTextOfWideName(std::wstring_view name);

}  // namespace platform::os::win32
