#include "platform/core/os/posix/system_path.h"

#include <algorithm>

#include "platform/core/gbk.h"

namespace platform::os::posix {

std::string SystemPathOf(const FileName& name) {
  // The text is converted before the separators are swapped, so the second
  // byte of a GBK character that happens to be 0x5C stays inside it.
  std::string part = GbkToUtf8(name.clockPart);
  std::replace(part.begin(), part.end(), '\\', '/');
  if (name.base.empty()) return part.empty() ? std::string(".") : part;
  if (part.empty()) return std::string(name.base);
  return std::string(name.base) + "/" + part;
}

std::string ClockTextOfName(std::string_view systemName) { return Utf8ToGbk(systemName); }

}  // namespace platform::os::posix
