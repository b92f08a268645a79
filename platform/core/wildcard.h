// File name patterns of a directory search: "*" and "?", ASCII letters in
// either case, a trailing ".*" optional.
#pragma once
#include <string_view>

namespace platform {

// True when the GBK name matches the GBK pattern: "*" any run of characters,
// "?" one character, ASCII letters in either case. A trailing ".*" also
// matches a name without that part, so "*.*" takes every name, names without
// a dot included. A two-byte character is one character.
bool MatchesWildcard(std::string_view pattern, std::string_view name);

}  // namespace platform
