// Reading and changing one item of a settings file's bytes, the way Windows
// private-profile files behave for a file written by hand: names compared
// without regard to ASCII letter case or surrounding blanks, ";" comment
// lines, LF or CR LF line ends, the first matching key winning. A file that
// starts with a UTF-8 byte order mark is taken as UTF-8 and its items are
// converted from and to GBK; every other file is GBK.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The longest value a read gives back, in bytes.
inline constexpr std::size_t kMaxIniValueBytes = 10239;

// The key's value in the section, blanks around it and one pair of
// enclosing quotes removed; nullopt when the section or the key is missing.
std::optional<std::string> FindIniValue(std::string_view content, std::string_view section,
                                        std::string_view key);

// The content with the key set to the value: a present key's line rewritten
// as "key=value" in the key's own spelling, a missing key added after the
// last item of the section, a missing section added at the end of the file.
// Written lines end in CR LF; all other bytes stay as they were.
std::string SetIniValue(std::string_view content, std::string_view section, std::string_view key,
                        std::string_view value);

// The text without the blanks (space, tab, CR, VT, FF) around it; names and
// values are compared and read this way.
std::string_view TrimIniBlanks(std::string_view text);

// At most kMaxIniValueBytes of the value, without a lead byte whose second
// half was cut off.
std::string_view CapIniValue(std::string_view value);

}  // namespace platform
