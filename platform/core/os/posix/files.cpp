// Whole files read, examined and replaced on POSIX.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <ctime>

#include "platform/core/os/os.h"
#include "platform/core/os/posix/system_path.h"

namespace platform::os {
namespace {

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }
  // Closes now and reports whether the close succeeded (a deferred write
  // error shows up here).
  bool Close() {
    int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

std::string DirectoryOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string BaseNameOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The symbolic link's target, so that the replacement lands on the file the
// link names; the path itself otherwise. Empty for a link that leads nowhere.
std::string ResolveTarget(const std::string& path) {
  struct stat linkStatus {};
  if (::lstat(path.c_str(), &linkStatus) != 0 || !S_ISLNK(linkStatus.st_mode)) return path;
  char* resolved = ::realpath(path.c_str(), nullptr);
  if (!resolved) return {};
  std::string target(resolved);
  std::free(resolved);
  return target;
}

// A save's temporary file is ".<name>.<up to 8 digits>.tmp" beside the file.
std::string TemporaryPrefix(const std::string& target) {
  std::string base = BaseNameOf(target);
  if (base.size() > 200) base.resize(200);  // room for the suffix within NAME_MAX
  return "." + base + ".";
}

bool IsTemporaryName(std::string_view name, std::string_view prefix) {
  constexpr std::string_view kSuffix = ".tmp";
  if (name.size() <= prefix.size() + kSuffix.size() || name.substr(0, prefix.size()) != prefix) return false;
  std::string_view digits = name.substr(prefix.size(), name.size() - prefix.size() - kSuffix.size());
  if (name.substr(name.size() - kSuffix.size()) != kSuffix || digits.size() > 8) return false;
  for (char c : digits)
    if (c < '0' || c > '9') return false;
  return true;
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Opens a new temporary file beside `target`. Created with 0666 so that the
// process's umask shapes a brand-new settings file as it would any other.
// The save holds a lock on it until the rename: that is how a later save
// tells a killed save's leftover from a running one's file.
int CreateTemporaryBeside(const std::string& target, std::string& tempPath) {
  static std::atomic<unsigned> counter{0};
  std::string prefix = DirectoryOf(target) + "/" + TemporaryPrefix(target);
  for (int attempt = 0; attempt < 100; ++attempt) {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    unsigned long tag = static_cast<unsigned long>(now.tv_nsec) ^
                        (static_cast<unsigned long>(::getpid()) << 20) ^
                        (counter.fetch_add(1) * 2654435761u);
    tempPath = prefix + std::to_string(tag % 100000000ul) + ".tmp";
    int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno != EEXIST) return -1;
      continue;
    }
    // Another save's clean-up may have taken the file between its creation
    // and the lock; then the name no longer leads to it and a new one is made.
    // A file system without locks refuses them; the save goes on unlocked,
    // and its leftovers are never removed there, since no lock can be had.
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
    struct stat opened {}, named {};
    if (::fstat(fd, &opened) == 0 && ::lstat(tempPath.c_str(), &named) == 0 && SameFile(opened, named)) return fd;
    ::close(fd);
  }
  errno = EEXIST;
  return -1;
}

// Removes what saves killed before their rename left beside `target`: only
// names of the temporary files' own pattern, and only files that no running
// save holds locked.
void RemoveLeftoversBeside(const std::string& target) {
  std::string prefix = TemporaryPrefix(target);
  DIR* directory = ::opendir(DirectoryOf(target).c_str());
  if (!directory) return;
  while (dirent* entry = ::readdir(directory)) {
    if (!IsTemporaryName(entry->d_name, prefix)) continue;
    // Nothing but a regular file is even opened (a device could react).
    struct stat named {};
    if (::fstatat(::dirfd(directory), entry->d_name, &named, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(named.st_mode))
      continue;
    int fd = ::openat(::dirfd(directory), entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat opened {};
    if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        ::fstatat(::dirfd(directory), entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(opened, named))
      ::unlinkat(::dirfd(directory), entry->d_name, 0);
    ::close(fd);
  }
  ::closedir(directory);
}

// Keeps the replaced file's owner where the process may (root, or a file of
// its own), else at least its group where the process belongs to it, then
// its permission bits: a file shared through its group stays shared.
bool TakeOverOwnerAndMode(int fd, const struct stat& existing) {
  // Owner first: changing it may clear set-id bits that the mode restores.
  if (::fchown(fd, existing.st_uid, existing.st_gid) != 0 && ::fchown(fd, static_cast<uid_t>(-1), existing.st_gid) != 0) {
    // Neither is permitted: the new file stays ours.
  }
  return ::fchmod(fd, existing.st_mode & 07777) == 0;
}

// Used only when no temporary file can be made beside the file: a program
// directory the user may not write, holding a settings file the user may.
// This is not atomic: a crash in the middle leaves a mix of the old and the
// new content, and there is no other way to change a file whose directory
// refuses new names. The room for a longer content is reserved first, so a
// full disk refuses the save before any byte has changed.
bool RewriteInPlace(const std::string& target, std::string_view content) {
  FileDescriptor fd(::open(target.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  struct stat status {};
  if (fd.get() < 0 || ::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode)) return false;
  auto oldSize = static_cast<std::size_t>(status.st_size);
  if (content.size() > oldSize &&
      ::posix_fallocate(fd.get(), static_cast<off_t>(oldSize), static_cast<off_t>(content.size() - oldSize)) != 0)
    return false;
  bool ok = WriteAll(fd.get(), content) && ::ftruncate(fd.get(), static_cast<off_t>(content.size())) == 0;
  ok = ok && ::fsync(fd.get()) == 0;
  return fd.Close() && ok;
}

void SyncDirectory(const std::string& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);  // best effort: the rename itself has already happened
  ::close(fd);
}

}  // namespace

FileContent ReadFile(const FileName& name, std::size_t limit) {
  std::string path = posix::SystemPathOf(name);
  FileContent result;
  // Non-blocking so that a FIFO planted at the path cannot hang the open; it
  // is refused below as not a regular file.
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (fd.get() < 0) {
    result.status = (errno == ENOENT || errno == ENOTDIR) ? FileContent::Status::kMissing
                                                          : FileContent::Status::kFailed;
    return result;
  }
  struct stat status {};
  if (::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode)) return result;
  if (status.st_size < 0 || static_cast<std::size_t>(status.st_size) > limit) return result;
  // The size is only a hint: the file may grow or shrink while it is read.
  result.bytes.reserve(static_cast<std::size_t>(status.st_size));
  char chunk[65536];
  for (;;) {
    ssize_t n = ::read(fd.get(), chunk, sizeof chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      result.bytes.clear();
      return result;
    }
    if (n == 0) break;
    if (result.bytes.size() + static_cast<std::size_t>(n) > limit) {
      result.bytes.clear();
      return result;
    }
    result.bytes.append(chunk, static_cast<std::size_t>(n));
  }
  result.status = FileContent::Status::kRead;
  return result;
}

FileState ProbeFile(const FileName& name) {
  std::string path = posix::SystemPathOf(name);
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return errno == ENOENT ? FileState::kMissing : FileState::kOther;
  if (!S_ISREG(status.st_mode)) return FileState::kOther;
  // Checked by hand: a process with the rights to override the bits (root)
  // still must not change a file its owner made read-only.
  if (!(status.st_mode & S_IWUSR) || ::access(path.c_str(), W_OK) != 0) return FileState::kReadOnly;
  return FileState::kWritable;
}

bool ReplaceFile(const FileName& name, std::string_view content) {
  std::string path = posix::SystemPathOf(name);
  struct stat status {};
  const struct stat* existing = ::stat(path.c_str(), &status) == 0 ? &status : nullptr;
  std::string target = ResolveTarget(path);
  if (target.empty()) return false;
  RemoveLeftoversBeside(target);
  std::string tempPath;
  FileDescriptor fd(CreateTemporaryBeside(target, tempPath));
  if (fd.get() < 0) {
    bool directoryRefused = errno == EACCES || errno == EPERM || errno == EROFS;
    return existing && directoryRefused && RewriteInPlace(target, content);
  }
  bool ok = WriteAll(fd.get(), content);
  if (ok && existing) ok = TakeOverOwnerAndMode(fd.get(), *existing);
  ok = ok && ::fsync(fd.get()) == 0;
  // The lock goes with the close, after the rename.
  ok = ok && ::rename(tempPath.c_str(), target.c_str()) == 0;
  ok = fd.Close() && ok;
  if (!ok) {
    ::unlink(tempPath.c_str());
    return false;
  }
  SyncDirectory(DirectoryOf(target));
  return true;
}

void RemoveLeftovers(const FileName& name) {
  std::string target = ResolveTarget(posix::SystemPathOf(name));
  if (!target.empty()) RemoveLeftoversBeside(target);
}

}  // namespace platform::os
