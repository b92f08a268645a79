// The clock's paths (GBK, "\" separators, built on the program directory)
// as names the operating system's side can map.
#pragma once
#include <string_view>

#include "platform/core/os/os.h"
#include "platform/core/text.h"

namespace platform {

// Records the program directory as the system names it; GetProgramDir then
// gives its clock text, and every clock path that starts with that text is
// mapped onto this directory as it is, whatever bytes its name holds.
void RecordProgramDirectory(os::SystemPath directory);

// The clock path split into the recorded program directory and what the
// clock added after it; a path elsewhere keeps its whole text as the clock's
// part. The result refers to `clockPath` and to the recorded directory.
os::FileName FileNameOf(std::string_view clockPath);

// A directory's system path ("/tmp/prog") as the clock's text ("\tmp\prog"):
// GBK, "\" separators, no trailing "\" (the root directory gives absent).
Text ClockDirFromFileSystem(const os::SystemPath& directory);

}  // namespace platform
