/*
 * Converts between UTF-8 and UTF-16 one code point at a time, letting lone surrogates through so
 * that a wide name survives the trip to bytes and back. WideOfUtf8 has DecodeUtf8 read its input
 * and EncodeUtf16 write each result; Utf8OfWide joins surrogate pairs itself and writes through
 * AppendUtf8. No state is kept between calls.
 */
#include "platform/core/os/win32/utf.h"

namespace platform::os::win32 {
namespace {

bool IsHighSurrogate(char32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLowSurrogate(char32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

}  // namespace

// `at` must be below text.size(), as the first byte is read unchecked. Every failure moves on by
// one byte only, so a good sequence right after a broken one is still found.
char32_t DecodeUtf8(std::string_view text, std::size_t& at) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char b0 = byte(at);
  if (b0 < 0x80) {
    ++at;
    return b0;
  }
  std::size_t length = b0 >= 0xF0 ? 4 : b0 >= 0xE0 ? 3 : b0 >= 0xC0 ? 2 : 0;
  if (length == 0 || b0 > 0xF4 || at + length > text.size()) {
    ++at;
    return kInvalidUtf8;
  }
  // The mask keeps the lead byte's payload bits. E2 82 AC has length 3: 0xE2 & 0x0F is 2, then
  // 0x82, then 0x20AC.
  char32_t cp = b0 & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) {
    unsigned char b = byte(at + k);
    if ((b & 0xC0) != 0x80) {
      ++at;
      return kInvalidUtf8;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  // Overlong forms and code points beyond Unicode are not well formed.
  static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kLeast[length] || cp > 0x10FFFF) {
    ++at;
    return kInvalidUtf8;
  }
  at += length;
  return cp;
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

int EncodeUtf16(char32_t cp, wchar_t units[2]) {
  if (cp < 0x10000) {
    units[0] = static_cast<wchar_t>(cp);
    return 1;
  }
  // 0x1F600 leaves 0xF600 here, which splits into D83D and DE00.
  cp -= 0x10000;
  units[0] = static_cast<wchar_t>(0xD800 + (cp >> 10));
  units[1] = static_cast<wchar_t>(0xDC00 + (cp & 0x3FF));
  return 2;
}

std::string Utf8OfWide(std::wstring_view wide) {
  std::string out;
  // Three bytes per unit is the most needed: a pair takes four for its two units.
  out.reserve(wide.size() * 3);
  for (std::size_t i = 0; i < wide.size(); ++i) {
    char32_t u = static_cast<char16_t>(wide[i]);
    if (IsHighSurrogate(u) && i + 1 < wide.size() && IsLowSurrogate(static_cast<char16_t>(wide[i + 1]))) {
      u = 0x10000 + ((u - 0xD800) << 10) + (static_cast<char16_t>(wide[i + 1]) - 0xDC00);
      ++i;
    }
    AppendUtf8(out, u);
  }
  return out;
}

std::wstring WideOfUtf8(std::string_view utf8) {
  std::wstring out;
  out.reserve(utf8.size());
  ForEachCodePoint(utf8, [&](char32_t cp) {
    wchar_t units[2];
    // The invalid marker must be replaced first, or EncodeUtf16 would split it as if it were a
    // real code point.
    out.append(units, static_cast<std::size_t>(EncodeUtf16(cp == kInvalidUtf8 ? 0xFFFD : cp, units)));
  });
  return out;
}

bool HasUnpairedSurrogate(std::wstring_view wide) {
  for (std::size_t i = 0; i < wide.size(); ++i) {
    char32_t u = static_cast<char16_t>(wide[i]);
    if (IsHighSurrogate(u) && i + 1 < wide.size() && IsLowSurrogate(static_cast<char16_t>(wide[i + 1]))) {
      ++i;
    } else if (IsHighSurrogate(u) || IsLowSurrogate(u)) {
      return true;
    }
  }
  return false;
}

}  // namespace platform::os::win32
