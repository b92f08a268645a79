// The POSIX side's mapping between clock names (GBK) and the names stored
// on disk. A name may be stored as UTF-8 (what Linux tools make) or as the
// GBK bytes themselves (an archive made on Windows and unpacked here).
#pragma once
#include <string>
#include <string_view>

#include "platform/core/os/os.h"

namespace platform::os::posix {

// The file system's path of the name: the base as it is, then each name of
// the clock's part as it is stored on disk, its UTF-8 spelling first and its
// GBK bytes when only those exist. A name found in neither spelling (one to
// be created) takes the UTF-8 one.
std::string SystemPathOf(const FileName& name);

// A name read from the file system as the clock's GBK text: valid UTF-8 is
// converted, other valid GBK bytes are taken as they are; empty for bytes
// that are neither, which no clock text can name.
std::string ClockTextOfName(std::string_view systemName);

}  // namespace platform::os::posix
