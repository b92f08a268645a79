/*
 * Builds a disk path one name at a time, asking the disk which spelling of a non-ASCII name
 * exists. Each choice is made below the spelling already chosen for the parent, so one path may
 * mix UTF-8 and GBK directories. The reverse direction judges a name by its bytes alone, without
 * touching the disk.
 */
#include "platform/core/os/posix/system_path.h"

#include <sys/stat.h>

#include "platform/core/gbk.h"
#include "platform/core/gbk_scan.h"

namespace platform::os::posix {
namespace {

bool IsAscii(std::string_view text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

bool Exists(const std::string& path) {
  struct stat status {};
  // lstat does not follow links, so a dangling symbolic link still counts as present.
  return ::lstat(path.c_str(), &status) == 0;
}

std::string Below(const std::string& dir, std::string_view name) {
  if (dir.empty()) return std::string(name);
  if (dir.back() == '/') return dir + std::string(name);
  return dir + "/" + std::string(name);
}

}  // namespace

std::string SystemPathOf(const FileName& name) {
  std::string path(name.base);
  std::string_view rest = name.clockPart;
  if (!rest.empty() && rest.front() == '\\') {
    path = "/";
    rest.remove_prefix(1);
  }
  if (rest.empty()) return path.empty() ? std::string(".") : path;
  // Split at the clock's own "\" only: the second byte of a GBK character
  // may be 0x5C too.
  for (;;) {
    std::size_t slash = FindGbkChar(rest, '\\');
    std::string_view part = rest.substr(0, slash);
    std::string utf8 = GbkToUtf8(part);
    std::string spelled = Below(path, utf8);
    // An ASCII name has the same bytes in both spellings, so it needs no lookup.
    if (!IsAscii(part) && !Exists(spelled)) {
      std::string asGbk = Below(path, part);
      if (Exists(asGbk)) spelled = std::move(asGbk);
    }
    path = std::move(spelled);
    if (slash == std::string_view::npos) break;
    rest.remove_prefix(slash + 1);
    // Below adds no second "/" after this one: base "/opt" with "a\b" goes "/opt/a", "/opt/a/",
    // "/opt/a/b".
    path += '/';  // kept for a trailing "\" as well
    if (rest.empty()) break;
  }
  return path;
}

std::string ClockTextOfName(std::string_view systemName) {
  if (std::optional<std::string> fromUtf8 = Utf8ToGbkExact(systemName)) return *fromUtf8;
  if (GbkToUtf8Exact(systemName)) return std::string(systemName);
  return {};
}

}  // namespace platform::os::posix
