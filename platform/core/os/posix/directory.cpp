// A directory's entries on POSIX.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include "platform/core/os/os.h"
#include "platform/core/os/posix/system_path.h"

namespace platform::os {
namespace {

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

class PosixListing : public DirectoryListing {
 public:
  explicit PosixListing(DIR* directory) : directory_(directory) {}
  ~PosixListing() override { ::closedir(directory_); }
  PosixListing(const PosixListing&) = delete;
  PosixListing& operator=(const PosixListing&) = delete;

  bool Next(DirectoryEntry& entry) override {
    dirent* found = ::readdir(directory_);
    if (!found) return false;
    entry.clockName = posix::ClockTextOfName(found->d_name);
    entry.attributes = AttributesOf(directory_, found->d_name);
    return true;
  }

 private:
  DIR* directory_;
};

}  // namespace

std::unique_ptr<DirectoryListing> ListDirectory(const FileName& directory) {
  DIR* opened = ::opendir(posix::SystemPathOf(directory).c_str());
  if (!opened) return nullptr;
  return std::make_unique<PosixListing>(opened);
}

}  // namespace platform::os
