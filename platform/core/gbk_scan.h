// Walking GBK text character by character. A byte of 0x80 or above leads a
// two-byte character; its second byte may look like ASCII ("\", "]", letters),
// so every search for an ASCII byte that such a byte can take goes through here.
#pragma once
#include <cstddef>
#include <string_view>

namespace platform {

inline bool IsGbkLeadByte(char c) { return static_cast<unsigned char>(c) >= 0x80; }

// The size of the character starting at `at`: 2 for a lead byte with a byte
// after it, else 1 (a lone lead byte at the end counts as one character).
inline std::size_t GbkCharSize(std::string_view text, std::size_t at) {
  return IsGbkLeadByte(text[at]) && at + 1 < text.size() ? 2 : 1;
}

// The index of the first single-byte character `c` at or after `from`,
// std::string_view::npos when there is none. `from` must start a character.
inline std::size_t FindGbkChar(std::string_view text, char c, std::size_t from = 0) {
  for (std::size_t i = from; i < text.size(); i += GbkCharSize(text, i))
    if (text[i] == c) return i;
  return std::string_view::npos;
}

// The index of the last single-byte character `c`, npos when there is none.
inline std::size_t FindLastGbkChar(std::string_view text, char c) {
  std::size_t found = std::string_view::npos;
  for (std::size_t i = 0; i < text.size(); i += GbkCharSize(text, i))
    if (text[i] == c) found = i;
  return found;
}

}  // namespace platform
