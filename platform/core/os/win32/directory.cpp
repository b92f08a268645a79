// A directory's entries on Windows.
#include "platform/core/os/win32/windows_api.h"

#include "platform/core/os/os.h"
#include "platform/core/os/win32/system_path.h"

namespace platform::os {
namespace {

// The system's own attribute bits are the ones the clock knows.
constexpr DWORD kClockAttributes = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                   FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_ARCHIVE;
static_assert(FILE_ATTRIBUTE_READONLY == kAttributeReadOnly && FILE_ATTRIBUTE_HIDDEN == kAttributeHidden &&
              FILE_ATTRIBUTE_SYSTEM == kAttributeSystem && FILE_ATTRIBUTE_DIRECTORY == kAttributeDirectory &&
              FILE_ATTRIBUTE_ARCHIVE == kAttributeArchive);

class Win32Listing : public DirectoryListing {
 public:
  // An invalid search is a directory without a single entry (a drive's
  // root may have no "." or "..").
  Win32Listing(HANDLE search, const WIN32_FIND_DATAW& first)
      : search_(search), pending_(first), havePending_(search != INVALID_HANDLE_VALUE) {}
  ~Win32Listing() override {
    if (search_ != INVALID_HANDLE_VALUE) ::FindClose(search_);
  }
  Win32Listing(const Win32Listing&) = delete;
  Win32Listing& operator=(const Win32Listing&) = delete;

  bool Next(DirectoryEntry& entry) override {
    // The search hands out its first entry when it opens.
    if (!havePending_) {
      if (search_ == INVALID_HANDLE_VALUE || !::FindNextFileW(search_, &pending_)) return false;
    }
    havePending_ = false;
    entry.clockName = win32::ClockTextOfWideName(pending_.cFileName);
    entry.attributes = static_cast<int>(pending_.dwFileAttributes & kClockAttributes);
    return true;
  }

 private:
  HANDLE search_;
  WIN32_FIND_DATAW pending_;
  bool havePending_;
};

}  // namespace

std::unique_ptr<DirectoryListing> ListDirectory(const FileName& directory) {
  std::wstring pattern = win32::WidePathOf(directory);
  if (pattern.back() != L'\\' && pattern.back() != L'/') pattern += L'\\';
  pattern += L'*';
  WIN32_FIND_DATAW first{};
  HANDLE search = ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &first, FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE && ::GetLastError() != ERROR_FILE_NOT_FOUND) return nullptr;
  return std::make_unique<Win32Listing>(search, first);
}

}  // namespace platform::os
