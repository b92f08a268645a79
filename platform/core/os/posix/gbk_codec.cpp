// The clock's GBK texts as UTF-8 and back on POSIX: the C library's iconv,
// through GB18030.
#include "platform/core/gbk.h"

#include <iconv.h>

#include <cerrno>
#include <optional>

namespace platform {
namespace {

// The converted text; with `exact`, nullopt for input that does not convert
// in full, else each such byte becomes "?".
std::optional<std::string> Convert(std::string_view in, const char* to, const char* from, bool exact) {
  std::string out;
  if (in.empty()) return out;
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    if (exact) return std::nullopt;
    return std::string(in);
  }
  out.resize(in.size() * 4 + 8);
  char* src = const_cast<char*>(in.data());
  size_t srcLeft = in.size();
  char* dst = out.data();
  size_t dstLeft = out.size();
  while (srcLeft > 0) {
    if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) != static_cast<size_t>(-1)) break;
    if (errno == E2BIG) {
      size_t used = static_cast<size_t>(dst - out.data());
      out.resize(out.size() * 2);
      dst = out.data() + used;
      dstLeft = out.size() - used;
      continue;
    }
    // EILSEQ or EINVAL: replace the offending byte and go on.
    if (exact) {
      iconv_close(cd);
      return std::nullopt;
    }
    ++src;
    --srcLeft;
    if (dstLeft == 0) {
      size_t used = static_cast<size_t>(dst - out.data());
      out.resize(out.size() * 2);
      dst = out.data() + used;
      dstLeft = out.size() - used;
    }
    *dst++ = '?';
    --dstLeft;
  }
  out.resize(static_cast<size_t>(dst - out.data()));
  iconv_close(cd);
  return out;
}

}  // namespace

std::string GbkToUtf8(std::string_view gbk) { return *Convert(gbk, "UTF-8", "GB18030", false); }
std::string Utf8ToGbk(std::string_view utf8) { return *Convert(utf8, "GB18030", "UTF-8", false); }
std::optional<std::string> GbkToUtf8Exact(std::string_view gbk) {
  return Convert(gbk, "UTF-8", "GB18030", true);
}
std::optional<std::string> Utf8ToGbkExact(std::string_view utf8) {
  return Convert(utf8, "GB18030", "UTF-8", true);
}

}  // namespace platform
