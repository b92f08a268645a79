// The clock's GBK texts as UTF-8 and back on Windows, through GB18030 as on
// POSIX. One- and two-byte codes go through the system's code page 936 (GBK);
// the four-byte codes, which Windows' GBK lacks (and Wine has no GB18030
// code page), are computed from their runs.
#include "platform/core/os/win32/windows_api.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>

#include "platform/core/gbk.h"
#include "platform/core/os/win32/gb18030_four_byte.h"
#include "platform/core/os/win32/utf.h"

namespace platform {
namespace {

using os::win32::kGb18030LastPlaneIndex;
using os::win32::kGb18030Runs;

constexpr unsigned kGbkCodePage = 936;
// 90 30 81 30 as a four-byte index: the first code point beyond the plane.
constexpr std::uint32_t kSupplementaryFirstIndex = 189000;
constexpr char32_t kNoCodePoint = 0xFFFFFFFF;
// The euro sign is A2 E3 in GB18030; Windows' GBK puts it at the single byte
// 80, which GB18030 does not have.
constexpr char32_t kEuro = 0x20AC;
constexpr char kEuroBytes[] = "\xA2\xE3";

bool InRange(unsigned char b, unsigned char low, unsigned char high) { return b >= low && b <= high; }

char32_t CodePointOfFourByteIndex(std::uint32_t index) {
  if (index <= kGb18030LastPlaneIndex) {
    auto next = std::upper_bound(std::begin(kGb18030Runs), std::end(kGb18030Runs), index,
                                 [](std::uint32_t i, const auto& run) { return i < run.firstIndex; });
    const auto& run = *std::prev(next);  // the first run starts at index 0
    return run.firstCodePoint + (index - run.firstIndex);
  }
  if (index >= kSupplementaryFirstIndex && index - kSupplementaryFirstIndex <= 0x10FFFF - 0x10000)
    return 0x10000 + (index - kSupplementaryFirstIndex);
  return kNoCodePoint;
}

// The four-byte index of a code point that has no shorter code; false when
// it has one (or none at all).
bool FourByteIndexOf(char32_t cp, std::uint32_t& index) {
  if (cp >= 0x10000) {
    index = kSupplementaryFirstIndex + (cp - 0x10000);
    return cp <= 0x10FFFF;
  }
  auto next = std::upper_bound(std::begin(kGb18030Runs), std::end(kGb18030Runs), cp,
                               [](char32_t c, const auto& run) { return c < run.firstCodePoint; });
  if (next == std::begin(kGb18030Runs)) return false;
  const auto& run = *std::prev(next);
  std::uint32_t end = next == std::end(kGb18030Runs) ? kGb18030LastPlaneIndex + 1 : next->firstIndex;
  std::uint32_t candidate = run.firstIndex + (cp - run.firstCodePoint);
  if (candidate >= end) return false;
  index = candidate;
  return true;
}

// A two-byte GBK code through the code page; kNoCodePoint when it has none.
char32_t CodePointOfTwoBytes(const char* bytes) {
  if (bytes[0] == kEuroBytes[0] && bytes[1] == kEuroBytes[1]) return kEuro;
  wchar_t wide[2];
  int n = ::MultiByteToWideChar(kGbkCodePage, MB_ERR_INVALID_CHARS, bytes, 2, wide, 2);
  if (n == 1) return wide[0];
  return kNoCodePoint;
}

void AppendFourBytes(std::string& out, std::uint32_t index) {
  char bytes[4];
  bytes[3] = static_cast<char>(0x30 + index % 10);
  index /= 10;
  bytes[2] = static_cast<char>(0x81 + index % 126);
  index /= 126;
  bytes[1] = static_cast<char>(0x30 + index % 10);
  bytes[0] = static_cast<char>(0x81 + index / 10);
  out.append(bytes, 4);
}

// GBK through the code page, without a best-fit stand-in; false when the
// code page has no code for it.
bool AppendGbkOf(std::string& out, char32_t cp) {
  if (cp == kEuro) {
    out += kEuroBytes;
    return true;
  }
  wchar_t wide[2];
  int units = os::win32::EncodeUtf16(cp, wide);
  char bytes[4];
  BOOL defaulted = FALSE;
  int n = ::WideCharToMultiByte(kGbkCodePage, WC_NO_BEST_FIT_CHARS, wide, units, bytes, sizeof bytes, nullptr,
                                &defaulted);
  // Only two-byte codes: a single byte above 7F is no GB18030.
  if (n != 2 || defaulted) return false;
  out.append(bytes, static_cast<std::size_t>(n));
  return true;
}

// With `exact`, nullopt as soon as a byte does not convert; otherwise each
// such byte becomes "?".
std::optional<std::string> ConvertGbkToUtf8(std::string_view gbk, bool exact) {
  std::string out;
  out.reserve(gbk.size() * 3 / 2);
  std::size_t i = 0;
  while (i < gbk.size()) {
    auto b0 = static_cast<unsigned char>(gbk[i]);
    char32_t cp = kNoCodePoint;
    std::size_t used = 1;
    if (b0 < 0x80) {
      cp = b0;
    } else if (InRange(b0, 0x81, 0xFE) && i + 1 < gbk.size()) {
      auto b1 = static_cast<unsigned char>(gbk[i + 1]);
      if (InRange(b1, 0x30, 0x39)) {
        if (i + 3 < gbk.size() && InRange(static_cast<unsigned char>(gbk[i + 2]), 0x81, 0xFE) &&
            InRange(static_cast<unsigned char>(gbk[i + 3]), 0x30, 0x39)) {
          auto b2 = static_cast<unsigned char>(gbk[i + 2]);
          auto b3 = static_cast<unsigned char>(gbk[i + 3]);
          std::uint32_t index = (((b0 - 0x81u) * 10 + (b1 - 0x30u)) * 126 + (b2 - 0x81u)) * 10 + (b3 - 0x30u);
          cp = CodePointOfFourByteIndex(index);
          if (cp != kNoCodePoint) used = 4;
        }
      } else if (b1 >= 0x40 && b1 != 0x7F && b1 != 0xFF) {
        cp = CodePointOfTwoBytes(gbk.data() + i);
        if (cp != kNoCodePoint) used = 2;
      }
    }
    // A byte that starts nothing valid becomes "?" and the next byte is
    // read afresh, so one damaged byte spoils one character.
    if (cp == kNoCodePoint) {
      if (exact) return std::nullopt;
      out += '?';
    } else {
      os::win32::AppendUtf8(out, cp);
    }
    i += used;
  }
  return out;
}

std::optional<std::string> ConvertUtf8ToGbk(std::string_view utf8, bool exact) {
  std::string out;
  out.reserve(utf8.size());
  bool whole = true;
  os::win32::ForEachCodePoint(utf8, [&](char32_t cp) {
    std::uint32_t index = 0;
    if (cp == os::win32::kInvalidUtf8) {
      whole = false;
      out += '?';
    } else if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (FourByteIndexOf(cp, index)) {
      AppendFourBytes(out, index);
    } else if (!AppendGbkOf(out, cp)) {
      whole = false;
      out += '?';
    }
  });
  if (exact && !whole) return std::nullopt;
  return out;
}

}  // namespace

std::string GbkToUtf8(std::string_view gbk) { return *ConvertGbkToUtf8(gbk, false); }
std::string Utf8ToGbk(std::string_view utf8) { return *ConvertUtf8ToGbk(utf8, false); }
std::optional<std::string> GbkToUtf8Exact(std::string_view gbk) { return ConvertGbkToUtf8(gbk, true); }
std::optional<std::string> Utf8ToGbkExact(std::string_view utf8) { return ConvertUtf8ToGbk(utf8, true); }

}  // namespace platform
