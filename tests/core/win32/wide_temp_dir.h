// A fresh directory for one test on Windows, removed with everything in it
// afterwards. Names are UTF-16, as the file system stores them.
#pragma once
#include "platform/core/os/win32/windows_api.h"

#include <string>
#include <string_view>

namespace clocktest {

// Owns one directory from construction to destruction. An empty path_ means none could be made, so
// a test checks Path() before using any name inside.
class WideTempDir {
 public:
  WideTempDir() {
    wchar_t base[MAX_PATH + 1];
    DWORD n = ::GetTempPathW(MAX_PATH + 1, base);
    std::wstring root(base, n);
    // CreateDirectoryW fails on a name that already exists, so a success proves the directory is
    // new. After a leftover "-0" the loop takes "-1"; 1000 failures leave path_ empty.
    for (unsigned i = 0; i < 1000 && path_.empty(); ++i) {
      std::wstring candidate =
          root + L"clock-core-" + std::to_wstring(::GetCurrentProcessId()) + L"-" + std::to_wstring(i);
      if (::CreateDirectoryW(candidate.c_str(), nullptr)) path_ = candidate;
    }
  }
  ~WideTempDir() {
    if (!path_.empty()) Remove(path_);
  }
  // A copy would make two destructors remove the same directory.
  WideTempDir(const WideTempDir&) = delete;
  WideTempDir& operator=(const WideTempDir&) = delete;

  // The path of a name inside ("a\b" for deeper ones).
  std::wstring Path(std::wstring_view name = {}) const {
    return name.empty() ? path_ : path_ + L"\\" + std::wstring(name);
  }

 private:
  // Works depth first, because RemoveDirectoryW takes only an empty directory. Failures are
  // ignored, so an entry still held open stays, along with the directories above it.
  static void Remove(const std::wstring& path) {
    WIN32_FIND_DATAW found;
    HANDLE search = ::FindFirstFileW((path + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
      do {
        std::wstring name = found.cFileName;
        // Following ".." would climb out of the tree being removed. The continue still runs the
        // FindNextFileW in the loop's condition.
        if (name == L"." || name == L"..") continue;
        std::wstring inside = path + L"\\" + name;
        // A test may have made an entry read-only.
        ::SetFileAttributesW(inside.c_str(), FILE_ATTRIBUTE_NORMAL);
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
          Remove(inside);
        } else {
          ::DeleteFileW(inside.c_str());
        }
      } while (::FindNextFileW(search, &found));
      ::FindClose(search);
    }
    ::RemoveDirectoryW(path.c_str());
  }

  std::wstring path_;
};

inline bool WriteWideFile(const std::wstring& path, std::string_view bytes) {
  HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  bool ok = ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
            written == bytes.size();
  // CloseHandle comes first so that the handle is closed even after a failed write.
  return ::CloseHandle(file) && ok;
}

// Any failure to open gives "<missing>", while an empty file gives "", so a test can tell them
// apart.
inline std::string ReadWideFile(const std::wstring& path) {
  HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return "<missing>";
  std::string bytes;
  char chunk[4096];
  DWORD n = 0;
  while (::ReadFile(file, chunk, sizeof chunk, &n, nullptr) && n > 0) bytes.append(chunk, n);
  ::CloseHandle(file);
  return bytes;
}

// The entries of a directory other than "." and "..", in the system's order.
inline std::wstring NamesIn(const std::wstring& dir) {
  // Each name ends in ";", so a lone file x gives "x;". An empty directory and a failed search
  // both give "".
  std::wstring names;
  WIN32_FIND_DATAW found;
  HANDLE search = ::FindFirstFileW((dir + L"\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    std::wstring name = found.cFileName;
    if (name != L"." && name != L"..") names += name + L";";
  } while (::FindNextFileW(search, &found));
  ::FindClose(search);
  return names;
}

}  // namespace clocktest
