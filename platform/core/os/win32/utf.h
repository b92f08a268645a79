// UTF-8 and UTF-16 by hand, for the Windows side: names on disk are UTF-16
// and may hold what no conversion function passes through (an unpaired
// surrogate), and the system path must carry such a name unchanged.
#pragma once
#include <string>
#include <string_view>

namespace platform::os::win32 {

inline constexpr char32_t kInvalidUtf8 = 0xFFFFFFFF;

// The code point at `at`, which moves past it; kInvalidUtf8 (and one byte
// on) for a byte that starts no well-formed sequence. Surrogate code points
// encoded on their own (as the system path does) are accepted.
char32_t DecodeUtf8(std::string_view text, std::size_t& at);
// Calls `each` with every code point of the text in turn (kInvalidUtf8 for
// each byte that starts no well-formed sequence).
template <typename Each>
void ForEachCodePoint(std::string_view utf8, Each each) {
  for (std::size_t i = 0; i < utf8.size();) each(DecodeUtf8(utf8, i));
}
void AppendUtf8(std::string& out, char32_t cp);

// The UTF-16 units of a code point in `units`; returns how many (1 or 2).
int EncodeUtf16(char32_t cp, wchar_t units[2]);

// A UTF-16 name as bytes and back, losing nothing: an unpaired surrogate
// becomes its own three-byte sequence.
std::string Utf8OfWide(std::wstring_view wide);
std::wstring WideOfUtf8(std::string_view utf8);

// Whether the UTF-16 text holds an unpaired surrogate (no GBK spells it).
bool HasUnpairedSurrogate(std::wstring_view wide);

}  // namespace platform::os::win32
