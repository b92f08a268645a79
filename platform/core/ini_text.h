// Reading and changing one item of a settings file's bytes, for files the
// clock wrote and files written by hand: names compared without regard to
// ASCII letter case or surrounding blanks, ";" comment lines, LF or CR LF
// line ends (a changed file keeps its own), the first matching key winning.
// A file that starts with a UTF-8 byte order mark is UTF-8, one with a
// UTF-16 byte order mark (either byte order) UTF-16; their items are
// converted from and to GBK and the file keeps its encoding. Every other
// file is GBK.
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
// Written lines end as the file's lines do (CR LF in a new file); all other
// bytes stay as they were. nullopt for a UTF-16 file that is not valid
// UTF-16, which could not be written back without loss.
std::optional<std::string> SetIniValue(std::string_view content, std::string_view section,
                                       std::string_view key, std::string_view value);

// The text without the blanks (space, tab, CR, VT, FF) around it; names and
// values are compared and read this way.
std::string_view TrimIniBlanks(std::string_view text);

// At most kMaxIniValueBytes of the value, without a lead byte whose second
// half was cut off.
std::string_view CapIniValue(std::string_view value);

}  // namespace platform
