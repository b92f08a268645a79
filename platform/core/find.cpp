// FindFile and CloseFind: a directory search on the file system's listing.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <string>

#include "platform/core/gbk_scan.h"
#include "platform/core/paths.h"
#include "platform/core/wildcard.h"
#include "platform/platform.h"

namespace platform {

struct FindHandle::State {
  DIR* directory = nullptr;
  std::string wildcard;  // GBK, matched against each entry's GBK name
};

namespace {

// The attribute bits a search can ask for.
constexpr int kAttributeReadOnly = 1;
constexpr int kAttributeHidden = 2;
constexpr int kAttributeArchive = 32;
constexpr int kCountedAttributes = 0x37;  // read-only, hidden, system, directory, archive

// The file system has no such attributes; they are made from what it has:
// a leading "." hides a name, a missing owner write bit makes it read-only,
// and every regular file carries the archive bit. Nothing is a system entry.
int AttributesOf(DIR* directory, const char* name) {
  int attributes = name[0] == '.' ? kAttributeHidden : 0;
  struct stat status {};
  // A link counts as what it leads to; a dangling one as the link itself.
  if (::fstatat(::dirfd(directory), name, &status, 0) != 0 &&
      ::fstatat(::dirfd(directory), name, &status, AT_SYMLINK_NOFOLLOW) != 0)
    return attributes;
  if (S_ISDIR(status.st_mode)) attributes |= kAttributeDirectory;
  if (S_ISREG(status.st_mode)) attributes |= kAttributeArchive;
  if (!(status.st_mode & S_IWUSR)) attributes |= kAttributeReadOnly;
  return attributes;
}

bool Qualifies(int attributes, int attributeMask, int filesOnly) {
  if (filesOnly != 0 && (attributes & kAttributeDirectory)) return false;
  int wanted = attributeMask & kCountedAttributes;
  return wanted == 0 || (attributes & wanted) != 0;
}

// Splits "<dir>\<wildcard>" and opens the directory; false when there is no
// wildcard part or the directory cannot be listed.
bool StartSearch(std::string_view pattern, FindHandle::State& state) {
  std::size_t slash = FindLastGbkChar(pattern, '\\');
  std::string_view dir = slash == std::string_view::npos ? std::string_view{} : pattern.substr(0, slash);
  state.wildcard = slash == std::string_view::npos ? pattern : pattern.substr(slash + 1);
  if (state.wildcard.empty()) return false;
  std::string fsDir;
  if (slash == 0)
    fsDir = "/";
  else if (dir.empty())
    fsDir = ".";
  else
    fsDir = ToFileSystemPath(dir);
  state.directory = ::opendir(fsDir.c_str());
  return state.directory != nullptr;
}

}  // namespace

FindHandle::FindHandle() = default;

FindHandle::~FindHandle() { CloseFind(*this); }

void CloseFind(FindHandle& handle) {
  if (!handle.state) return;
  if (handle.state->directory) ::closedir(handle.state->directory);
  delete handle.state;
  handle.state = nullptr;
}

Text FindFile(std::string_view pattern, int attributeMask, int filesOnly, FindHandle& handle) {
  if (!pattern.empty()) {
    CloseFind(handle);
    auto* state = new FindHandle::State;
    if (!StartSearch(pattern, *state)) {
      if (state->directory) ::closedir(state->directory);
      delete state;
      return {};
    }
    handle.state = state;
  }
  if (!handle.state) return {};
  // The listing order is the file system's own, "." and ".." included.
  while (dirent* entry = ::readdir(handle.state->directory)) {
    std::string name = FileSystemNameToClock(entry->d_name);
    if (!MatchesWildcard(handle.state->wildcard, name)) continue;
    if (!Qualifies(AttributesOf(handle.state->directory, entry->d_name), attributeMask, filesOnly))
      continue;
    return Text::FromBytes(name);
  }
  CloseFind(handle);
  return {};
}

}  // namespace platform
