// The program's directory and the current directory on POSIX.
#include <unistd.h>

#include <algorithm>
#include <climits>

#include "platform/core/os/os.h"
#include "platform/core/os/posix/system_path.h"

namespace platform::os {

SystemPath ProgramDirectory() {
  char buf[PATH_MAX];
  ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return {};
  std::string path(buf, static_cast<size_t>(n));
  size_t cut = path.rfind('/');
  return cut == std::string::npos ? std::string() : path.substr(0, cut);
}

std::string ClockTextOfSystemPath(const SystemPath& path) {
  // A "/" byte is always the separator itself in UTF-8 and in GBK, so the
  // separators are swapped before converting.
  std::string dir(path);
  std::replace(dir.begin(), dir.end(), '/', '\\');
  while (!dir.empty() && dir.back() == '\\') dir.pop_back();
  return posix::ClockTextOfName(dir);
}

bool ChangeDirectory(const SystemPath& path) { return !path.empty() && ::chdir(path.c_str()) == 0; }

}  // namespace platform::os
