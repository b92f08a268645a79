// Whole-file reads and crash-safe whole-file replacement on the file system's
// own paths (UTF-8, "/").
#pragma once
#include <sys/stat.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// No file the clock reads is anywhere near this; a larger one is refused so
// that a hostile file cannot take the memory.
inline constexpr std::size_t kMaxFileBytes = std::size_t{64} << 20;

struct FileContent {
  enum class Status { kRead, kMissing, kFailed };
  Status status = Status::kFailed;
  std::string bytes;
};

// The whole content of a regular file. kMissing when nothing exists at the
// path; kFailed for a directory, a device, a read error or a file larger
// than `limit`.
FileContent ReadWholeFile(const std::string& path, std::size_t limit = kMaxFileBytes);

// Replaces the file at `path` (or creates it) so that at every moment, a
// crash included, the path holds either the old or the new content in full:
// the new content goes to a temporary file in the same directory, is flushed
// to disk and renamed over the old one. `existing` is the old file's status
// (null when there is none): the new file gets its permission bits and, where
// allowed, its owner. A symbolic link is followed, so the link stays a link.
bool ReplaceFileContent(const std::string& path, std::string_view content,
                        const struct stat* existing);

}  // namespace platform
