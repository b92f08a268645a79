// The program's directory and the current directory on Windows.
#include "platform/core/os/win32/windows_api.h"

#include <string>

#include "platform/core/os/os.h"
#include "platform/core/os/win32/system_path.h"
#include "platform/core/os/win32/utf.h"

namespace platform::os {

SystemPath ProgramDirectory() {
  // The buffer grows until the whole name fits: a truncated name would be
  // some other directory.
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    DWORD n = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) return {};
    if (n < path.size()) {
      path.resize(n);
      break;
    }
    if (path.size() >= 32768) return {};
    path.resize(path.size() * 2);
  }
  std::size_t cut = path.find_last_of(L"\\/");
  if (cut == std::wstring::npos) return {};
  // "C:\skinclock.exe" lives in "C:\": the root keeps its separator.
  if (cut == 2 && path[1] == L':') ++cut;
  return win32::Utf8OfWide(std::wstring_view(path).substr(0, cut));
}

std::string ClockTextOfSystemPath(const SystemPath& path) {
  std::wstring wide = win32::WideOfUtf8(path);
  for (wchar_t& c : wide)
    if (c == L'/') c = L'\\';
  while (!wide.empty() && wide.back() == L'\\') wide.pop_back();
  std::string text = win32::ClockTextOfWideName(wide);
  // A name no clock text spells still gives the clock a prefix (see os.h).
  if (text.empty() && !wide.empty()) {
    for (wchar_t& c : wide)
      if (c >= 0xD800 && c <= 0xDFFF) c = L'?';
    text = win32::ClockTextOfWideName(wide);
  }
  return text;
}

bool ChangeDirectory(const SystemPath& path) {
  return !path.empty() && ::SetCurrentDirectoryW(win32::WideOfUtf8(path).c_str()) != 0;
}

}  // namespace platform::os
