// Whole files read, examined and replaced on Windows.
#include "platform/core/os/win32/windows_api.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/os/os.h"
#include "platform/core/os/win32/system_path.h"

namespace platform::os {
namespace {

class FileHandle {
 public:
  explicit FileHandle(HANDLE handle) : handle_(handle) {}
  ~FileHandle() {
    if (valid()) ::CloseHandle(handle_);
  }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return handle_; }
  // Closes now and reports whether the close succeeded.
  bool Close() {
    HANDLE handle = handle_;
    handle_ = INVALID_HANDLE_VALUE;
    return ::CloseHandle(handle) != 0;
  }

 private:
  HANDLE handle_;
};

bool IsMissingError(DWORD error) { return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND; }

bool WriteAll(HANDLE file, std::string_view bytes) {
  while (!bytes.empty()) {
    DWORD chunk = bytes.size() > (1u << 30) ? (1u << 30) : static_cast<DWORD>(bytes.size());
    DWORD written = 0;
    if (!::WriteFile(file, bytes.data(), chunk, &written, nullptr) || written == 0) return false;
    bytes.remove_prefix(written);
  }
  return true;
}

// The file a symbolic link leads to, so that the replacement lands there and
// the link stays; the path itself otherwise. Empty for a link that leads
// nowhere.
std::wstring ResolveTarget(const std::wstring& path) {
  DWORD attributes = ::GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return path;
  FileHandle target(::CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!target.valid()) return {};
  std::wstring resolved(MAX_PATH, L'\0');
  DWORD n = ::GetFinalPathNameByHandleW(target.get(), resolved.data(), static_cast<DWORD>(resolved.size()), 0);
  if (n >= resolved.size()) {
    resolved.resize(n + 1);
    n = ::GetFinalPathNameByHandleW(target.get(), resolved.data(), static_cast<DWORD>(resolved.size()), 0);
  }
  if (n == 0 || n >= resolved.size()) return {};
  resolved.resize(n);
  return resolved;
}

std::wstring DirectoryPartOf(const std::wstring& target) {
  std::size_t cut = target.find_last_of(L"\\/");
  return cut == std::wstring::npos ? std::wstring() : target.substr(0, cut + 1);
}

// A save's temporary file is ".<name>.<up to 8 digits>.tmp" beside the file.
std::wstring TemporaryPrefix(const std::wstring& target) {
  std::size_t cut = target.find_last_of(L"\\/");
  std::wstring base = cut == std::wstring::npos ? target : target.substr(cut + 1);
  if (base.size() > 200) base.resize(200);  // room for the suffix within a name's limit
  return L"." + base + L".";
}

bool IsTemporaryName(std::wstring_view name, std::wstring_view prefix) {
  constexpr std::wstring_view kSuffix = L".tmp";
  if (name.size() <= prefix.size() + kSuffix.size() || name.substr(0, prefix.size()) != prefix) return false;
  std::wstring_view digits = name.substr(prefix.size(), name.size() - prefix.size() - kSuffix.size());
  if (name.substr(name.size() - kSuffix.size()) != kSuffix || digits.size() > 8) return false;
  for (wchar_t c : digits)
    if (c < L'0' || c > L'9') return false;
  return true;
}

// Creates a new temporary file beside `target`. The save holds it open
// without sharing until the rename, so no other save's clean-up can delete
// it meanwhile: that is how a killed save's leftover is told from a running
// one's file.
HANDLE CreateTemporaryBeside(const std::wstring& target, std::wstring& tempPath) {
  static std::atomic<unsigned> counter{0};
  std::wstring prefix = DirectoryPartOf(target) + TemporaryPrefix(target);
  for (int attempt = 0; attempt < 100; ++attempt) {
    unsigned long long tag = ::GetTickCount64() ^ (static_cast<unsigned long long>(::GetCurrentProcessId()) << 20) ^
                             (counter.fetch_add(1) * 2654435761ull);
    tempPath = prefix + std::to_wstring(tag % 100000000ull) + L".tmp";
    HANDLE file = ::CreateFileW(tempPath.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) return file;
    DWORD error = ::GetLastError();
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) return INVALID_HANDLE_VALUE;
  }
  return INVALID_HANDLE_VALUE;
}

// Gives the open file `target` as its name, replacing what has that name.
bool RenameOpenFile(HANDLE file, const std::wstring& target) {
  // FILE_RENAME_INFO ends in the name's first character; the rest follows.
  std::size_t bytes = sizeof(FILE_RENAME_INFO) + target.size() * sizeof(wchar_t);
  std::vector<std::uint64_t> buffer((bytes + 7) / 8);  // aligned for the structure
  auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
  rename->ReplaceIfExists = TRUE;
  rename->RootDirectory = nullptr;
  rename->FileNameLength = static_cast<DWORD>(target.size() * sizeof(wchar_t));
  std::copy(target.begin(), target.end(), rename->FileName);
  return ::SetFileInformationByHandle(file, FileRenameInfo, rename, static_cast<DWORD>(bytes)) != 0;
}

// Used only when no temporary file can be made beside the file: a folder the
// user may not create files in (Program Files, a shared folder) holding a
// settings file the user may write. This is not atomic: a crash in the
// middle leaves a mix of the old and the new content, and there is no other
// way to change a file whose folder refuses new names. The room for a longer
// content is taken first, so a full disk refuses the save before any byte
// has changed.
bool RewriteInPlace(const std::wstring& target, std::string_view content) {
  FileHandle file(::CreateFileW(target.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
  LARGE_INTEGER size{};
  if (!file.valid() || ::GetFileType(file.get()) != FILE_TYPE_DISK || !::GetFileSizeEx(file.get(), &size))
    return false;
  LARGE_INTEGER end{};
  end.QuadPart = static_cast<LONGLONG>(content.size());
  if (end.QuadPart > size.QuadPart &&
      (!::SetFilePointerEx(file.get(), end, nullptr, FILE_BEGIN) || !::SetEndOfFile(file.get())))
    return false;
  LARGE_INTEGER start{};
  bool ok = ::SetFilePointerEx(file.get(), start, nullptr, FILE_BEGIN) && WriteAll(file.get(), content) &&
            ::SetEndOfFile(file.get()) && ::FlushFileBuffers(file.get());
  return file.Close() && ok;
}

// Removes what saves killed before their rename left beside `target`: only
// names of the temporary files' own pattern; a running save's file refuses
// the deletion, since the save holds it open.
void RemoveLeftoversBeside(const std::wstring& target) {
  std::wstring dir = DirectoryPartOf(target);
  std::wstring prefix = TemporaryPrefix(target);
  WIN32_FIND_DATAW found;
  HANDLE search = ::FindFirstFileExW((dir + prefix + L"*.tmp").c_str(), FindExInfoBasic, &found,
                                     FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    if (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) continue;
    if (IsTemporaryName(found.cFileName, prefix)) ::DeleteFileW((dir + found.cFileName).c_str());
  } while (::FindNextFileW(search, &found));
  ::FindClose(search);
}

}  // namespace

FileContent ReadFile(const FileName& name, std::size_t limit) {
  std::wstring path = win32::WidePathOf(name);
  FileContent result;
  // Others may keep the file open, even for writing, while it is read.
  FileHandle file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.valid()) {
    result.status = IsMissingError(::GetLastError()) ? FileContent::Status::kMissing : FileContent::Status::kFailed;
    return result;
  }
  // A pipe or a device opened by name is not a file: it might never end.
  if (::GetFileType(file.get()) != FILE_TYPE_DISK) return result;
  LARGE_INTEGER size{};
  if (!::GetFileSizeEx(file.get(), &size) || size.QuadPart < 0 ||
      static_cast<unsigned long long>(size.QuadPart) > limit)
    return result;
  // The size is only a hint: the file may grow or shrink while it is read.
  result.bytes.reserve(static_cast<std::size_t>(size.QuadPart));
  char chunk[65536];
  for (;;) {
    DWORD n = 0;
    if (!::ReadFile(file.get(), chunk, sizeof chunk, &n, nullptr)) {
      result.bytes.clear();
      return result;
    }
    if (n == 0) break;
    if (result.bytes.size() + n > limit) {
      result.bytes.clear();
      return result;
    }
    result.bytes.append(chunk, n);
  }
  result.status = FileContent::Status::kRead;
  return result;
}

FileState ProbeFile(const FileName& name) {
  std::wstring path = win32::WidePathOf(name);
  DWORD attributes = ::GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES)
    return IsMissingError(::GetLastError()) ? FileState::kMissing : FileState::kOther;
  if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) return FileState::kOther;
  if (attributes & FILE_ATTRIBUTE_READONLY) return FileState::kReadOnly;
  // The attribute is not the whole story: the file's access list may still
  // refuse this process. Asking to open it for writing tells (and changes
  // nothing); a file that another program holds open is still writable.
  HANDLE probe = ::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                               nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (probe == INVALID_HANDLE_VALUE)
    return ::GetLastError() == ERROR_ACCESS_DENIED ? FileState::kReadOnly : FileState::kWritable;
  ::CloseHandle(probe);
  return FileState::kWritable;
}

bool ReplaceFile(const FileName& name, std::string_view content) {
  std::wstring target = ResolveTarget(win32::WidePathOf(name));
  if (target.empty()) return false;
  DWORD existing = ::GetFileAttributesW(target.c_str());
  // Windows refuses to rename over a read-only file (Wine does not): asked
  // here, so that such a file stays as it is everywhere.
  if (existing != INVALID_FILE_ATTRIBUTES && (existing & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)))
    return false;
  RemoveLeftoversBeside(target);
  std::wstring tempPath;
  FileHandle file(CreateTemporaryBeside(target, tempPath));
  if (!file.valid()) {
    bool folderRefused = ::GetLastError() == ERROR_ACCESS_DENIED;
    return existing != INVALID_FILE_ATTRIBUTES && folderRefused && RewriteInPlace(target, content);
  }
  bool ok = WriteAll(file.get(), content) && ::FlushFileBuffers(file.get());
  // The replaced file's own attributes (hidden, system, ...) go to the new one.
  if (ok && existing != INVALID_FILE_ATTRIBUTES) {
    FILE_BASIC_INFO basic{};
    basic.FileAttributes = existing & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                                       FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
    if (basic.FileAttributes)
      ::SetFileInformationByHandle(file.get(), FileBasicInfo, &basic, sizeof basic);
  }
  // One rename over the old name, which the file system does whole: the name
  // holds the old or the new content at every moment. It is done through the
  // open handle, so the temporary file stays this save's until it has its
  // final name.
  ok = ok && RenameOpenFile(file.get(), target);
  if (!ok) {
    // Deleted on the close, whatever its attributes.
    FILE_DISPOSITION_INFO dispose{TRUE};
    ::SetFileInformationByHandle(file.get(), FileDispositionInfo, &dispose, sizeof dispose);
    return false;
  }
  return file.Close();
}

void RemoveLeftovers(const FileName& name) {
  std::wstring target = ResolveTarget(win32::WidePathOf(name));
  if (!target.empty()) RemoveLeftoversBeside(target);
}

}  // namespace platform::os
