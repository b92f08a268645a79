#include "platform/core/os/win32/system_path.h"

#include "platform/core/gbk.h"
#include "platform/core/os/win32/utf.h"

namespace platform::os::win32 {

std::wstring WidePathOf(const FileName& name) {
  // The clock's "\" is the system's separator too, and the conversion keeps
  // the second byte of a GBK character that happens to be 0x5C inside it.
  std::wstring part = WideOfUtf8(GbkToUtf8(name.clockPart));
  if (name.base.empty()) return part.empty() ? std::wstring(L".") : part;
  std::wstring base = WideOfUtf8(name.base);
  if (part.empty()) return base;
  if (base.back() != L'\\' && base.back() != L'/') base += L'\\';
  return base + part;
}

std::string ClockTextOfWideName(std::wstring_view name) {
  if (HasUnpairedSurrogate(name)) return {};
  return Utf8ToGbk(Utf8OfWide(name));
}

}  // namespace platform::os::win32
