// What the core asks of the operating system, and nothing more: whole files
// read and replaced, a directory's entries, the program's own directory, the
// local time and the box's milliseconds. One implementation per system
// (os/posix, os/win32); everything above this header is shared.
//
// Names cross this header in two forms. A system path (`SystemPath`) is a
// directory exactly as the system gave it (bytes on POSIX; on Windows the
// implementation's own spelling of its UTF-16 name) and is never looked
// into above this header. Everything the clock adds after it is the clock's
// own text: GBK with "\" separators. Each system maps that part itself (UTF-8
// or GBK bytes on POSIX, UTF-16 through code page 936 on Windows).
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/core/date_time.h"

namespace platform::os {

using SystemPath = std::string;

// A file or directory named by the clock. `base` is a system path (empty:
// the current directory); `clockPart` the clock's GBK text after it, "\"
// between names. A clockPart starting with "\" is absolute and the base is
// then empty. An empty clockPart names the base itself.
struct FileName {
  std::string_view base;
  std::string_view clockPart;
};

// ---- Files ----------------------------------------------------------------

// No file the clock reads is anywhere near this; a larger one is refused so
// that a hostile file cannot take the memory.
inline constexpr std::size_t kMaxFileBytes = std::size_t{64} << 20;

struct FileContent {
  enum class Status { kRead, kMissing, kFailed };
  Status status = Status::kFailed;
  std::string bytes;
};

// The whole content of a regular file. kMissing when nothing exists at the
// name; kFailed for a directory, a device, a read error or a file larger
// than `limit`. Never blocks on a FIFO.
FileContent ReadFile(const FileName& name, std::size_t limit = kMaxFileBytes);

enum class FileState {
  kMissing,   // nothing at the name (the directory may still be missing too)
  kWritable,  // a regular file this process may change
  kReadOnly,  // a regular file its owner made read-only, or we may not write
  kOther,     // a directory, a device, or a name that cannot be examined
};
// A process with the rights to override permissions (root) still sees a file
// whose owner write bit is off as kReadOnly.
FileState ProbeFile(const FileName& name);

// Replaces the file's whole content (or creates it) so that at every moment,
// a crash included, the name holds either the old or the new content in
// full. The replaced file keeps its permissions and, where the process may,
// its owner; a symbolic link stays a link to the replaced file.
// Removes first what earlier replacements of the file that were killed
// midway left behind (RemoveLeftovers).
bool ReplaceFile(const FileName& name, std::string_view content);

// Removes the temporary files that replacements of this file killed before
// their end left beside it; never one that a running replacement uses.
void RemoveLeftovers(const FileName& name);

// ---- Directories ------------------------------------------------------------

// The attribute bits of an entry, as a directory search reports them.
inline constexpr int kAttributeReadOnly = 1;
inline constexpr int kAttributeHidden = 2;
inline constexpr int kAttributeSystem = 4;
inline constexpr int kAttributeDirectory = 16;
inline constexpr int kAttributeArchive = 32;

struct DirectoryEntry {
  // The entry's name as the clock's GBK text; empty when no clock text can
  // name it.
  std::string clockName;
  int attributes = 0;
};

// An open listing, in the system's own order, "." and ".." included.
class DirectoryListing {
 public:
  virtual ~DirectoryListing() = default;
  // The next entry; false at the end.
  virtual bool Next(DirectoryEntry& entry) = 0;
};
// Null when the directory cannot be listed.
std::unique_ptr<DirectoryListing> ListDirectory(const FileName& directory);

// ---- The program ------------------------------------------------------------

// The directory of the program's executable, without a trailing separator;
// empty when the system does not say.
SystemPath ProgramDirectory();

// A system path as the clock's text: GBK, "\" separators, no trailing "\"
// (the root directory gives ""). A name the clock cannot spell gets "?" in
// place of what does not convert; the clock uses it only as the prefix of
// its own paths, which map back to the system path itself.
std::string ClockTextOfSystemPath(const SystemPath& path);

// Makes the directory the current one; false when that fails.
bool ChangeDirectory(const SystemPath& path);

// ---- Time -------------------------------------------------------------------

// Milliseconds of a clock that never goes back and keeps counting while the
// machine is suspended, so that a resume shows as time gone by.
std::int64_t BoxMilliseconds();

// The local wall-clock time, daylight saving applied.
DateTime LocalNow();

// ---- Memory -----------------------------------------------------------------

// One range of addresses, [begin, end).
struct AddressRange {
  std::uintptr_t begin = 0;
  std::uintptr_t end = 0;
};

// Writes the read-only ranges of the executable's own image, where its
// literal texts and pictures lie, into `out` (no more than fit) and gives
// how many it wrote. Allocates nothing.
std::size_t FindConstantDataRanges(std::span<AddressRange> out);

// Address space held back from the process's start, so that when the heap
// has run out the fatal error box can still be built. Given back by the
// first call; later calls do nothing. Allocates nothing.
void ReleaseAddressSpaceReserve();

}  // namespace platform::os
