#include "platform/core/wildcard.h"

#include <cstdint>
#include <vector>

#include "platform/core/gbk_scan.h"

namespace platform {
namespace {

// One character as a number: a single byte (ASCII letters folded to lower
// case) or lead * 256 + trail for a two-byte character.
std::vector<std::uint16_t> Characters(std::string_view text) {
  std::vector<std::uint16_t> chars;
  chars.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    auto lead = static_cast<unsigned char>(text[i]);
    if (GbkCharSize(text, i) == 2) {
      chars.push_back(static_cast<std::uint16_t>(lead << 8 | static_cast<unsigned char>(text[i + 1])));
      i += 2;
    } else {
      if (lead >= 'A' && lead <= 'Z') lead = static_cast<unsigned char>(lead - 'A' + 'a');
      chars.push_back(lead);
      i += 1;
    }
  }
  return chars;
}

// Greedy matching with one back-track point: the last "*" seen. Linear in
// practice and never worse than pattern length times name length.
bool MatchCharacters(const std::vector<std::uint16_t>& pattern,
                     const std::vector<std::uint16_t>& name) {
  std::size_t p = 0, n = 0;
  std::size_t starAt = std::string_view::npos, resumeName = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      starAt = p++;
      resumeName = n;
    } else if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
      ++p;
      ++n;
    } else if (starAt != std::string_view::npos) {
      p = starAt + 1;
      n = ++resumeName;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace

bool MatchesWildcard(std::string_view pattern, std::string_view name) {
  std::vector<std::uint16_t> nameChars = Characters(name);
  std::vector<std::uint16_t> patternChars = Characters(pattern);
  if (MatchCharacters(patternChars, nameChars)) return true;
  std::size_t n = patternChars.size();
  if (n >= 2 && patternChars[n - 2] == '.' && patternChars[n - 1] == '*') {
    patternChars.resize(n - 2);
    return MatchCharacters(patternChars, nameChars);
  }
  return false;
}

}  // namespace platform
