// The program's directory and the current directory on POSIX.
#include <unistd.h>

#include <climits>

#include "platform/core/gbk.h"
#include "platform/core/os/os.h"
#include "platform/core/os/posix/system_path.h"
#include "platform/platform.h"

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
  // Name by name, each spelled as ClockTextOfName reads it; a name that no
  // clock text spells keeps a "?" for each byte that does not convert, which
  // is harmless here: clock paths that start with this text are mapped back
  // onto the directory itself.
  std::string clock;
  std::size_t at = 0;
  while (at <= path.size()) {
    std::size_t slash = path.find('/', at);
    if (slash == std::string::npos) slash = path.size();
    std::string_view name(path.data() + at, slash - at);
    if (at > 0) clock += '\\';
    std::string spelled = posix::ClockTextOfName(name);
    clock += spelled.empty() ? Utf8ToGbk(name) : spelled;
    at = slash + 1;
  }
  while (!clock.empty() && EndsWithBackslash(clock)) clock.pop_back();
  return clock;
}

bool ChangeDirectory(const SystemPath& path) { return !path.empty() && ::chdir(path.c_str()) == 0; }

}  // namespace platform::os
