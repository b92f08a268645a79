// The clock's GBK texts as the wide (UTF-16) strings of the Win32 API and
// back. The conversion goes through the core's own GB18030 tables, so it
// does not depend on the system's ANSI code page: the clock works on a
// Windows of any language.
#pragma once
#include <string>
#include <string_view>

namespace platform::win32 {

std::wstring GbkToWide(std::string_view gbk);
std::string WideToGbk(std::wstring_view wide);
std::wstring Utf8ToWide(std::string_view utf8);

}  // namespace platform::win32
