// Conversion between the clock's GBK texts and UTF-8 (window system, file
// names). The conversion itself is the system's (os/posix, os/win32).
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// GB18030 is a superset of GBK, so every GBK text converts, and every UTF-8
// file name has a GB18030 spelling. Bytes that do not convert are replaced
// by "?" rather than dropped, so a damaged text stays visible.
std::string GbkToUtf8(std::string_view gbk);
std::string Utf8ToGbk(std::string_view utf8);
// The GBK-aware test of a path's end, EndsWithBackslash, is in platform.h:
// the clock calls it.
// The same, but nullopt unless every byte converts: tells valid GBK and valid
// UTF-8 apart from bytes that are neither.
std::optional<std::string> GbkToUtf8Exact(std::string_view gbk);
std::optional<std::string> Utf8ToGbkExact(std::string_view utf8);

}  // namespace platform
