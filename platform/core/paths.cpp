#include "platform/core/paths.h"

#include <algorithm>

#include "platform/core/gbk.h"

namespace platform {

std::string ToFileSystemPath(std::string_view clockPath) {
  std::string path = GbkToUtf8(clockPath);
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

std::string FileSystemNameToClock(std::string_view utf8Name) { return Utf8ToGbk(utf8Name); }

Text ClockDirFromFileSystem(std::string_view utf8Dir) {
  // In UTF-8 a "/" byte is always the character itself, so the separators
  // are swapped before converting.
  std::string dir(utf8Dir);
  std::replace(dir.begin(), dir.end(), '/', '\\');
  while (!dir.empty() && dir.back() == '\\') dir.pop_back();
  return Text::FromBytes(Utf8ToGbk(dir));
}

}  // namespace platform
