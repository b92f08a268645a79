#include "platform/core/ini_text.h"

#include "platform/core/gbk.h"
#include "platform/core/gbk_scan.h"

namespace platform {
namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeMark = "\xFF\xFE";
constexpr std::string_view kUtf16BeMark = "\xFE\xFF";

// UTF-16 files are worked on as UTF-8 and turned back afterwards. Strict:
// an odd byte or a lone surrogate makes the file one that cannot be turned
// back without loss.
std::optional<std::string> Utf16ToUtf8(std::string_view bytes, bool bigEndian) {
  if (bytes.size() % 2 != 0) return std::nullopt;
  auto unitAt = [&](std::size_t i) {
    auto a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
    return bigEndian ? static_cast<char32_t>(a << 8 | b) : static_cast<char32_t>(b << 8 | a);
  };
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); i += 2) {
    char32_t c = unitAt(i);
    if (c >= 0xDC00 && c <= 0xDFFF) return std::nullopt;
    if (c >= 0xD800 && c <= 0xDBFF) {
      if (i + 2 >= bytes.size()) return std::nullopt;
      char32_t low = unitAt(i + 2);
      if (low < 0xDC00 || low > 0xDFFF) return std::nullopt;
      c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
      i += 2;
    }
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | c >> 6);
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | c >> 12);
      out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | c >> 18);
      out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
      out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// The inverse of Utf16ToUtf8 for the UTF-8 it made and the UTF-8 of GBK
// texts put into it; nullopt for bytes that are not UTF-8.
std::optional<std::string> Utf8ToUtf16(std::string_view utf8, bool bigEndian) {
  std::string out;
  out.reserve(utf8.size() * 2);
  auto put = [&](char32_t unit) {
    char hi = static_cast<char>(unit >> 8), lo = static_cast<char>(unit & 0xFF);
    out += bigEndian ? hi : lo;
    out += bigEndian ? lo : hi;
  };
  for (std::size_t i = 0; i < utf8.size();) {
    auto lead = static_cast<unsigned char>(utf8[i]);
    std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0 || i + length > utf8.size()) return std::nullopt;
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
      auto next = static_cast<unsigned char>(utf8[i + k]);
      if ((next & 0xC0) != 0x80) return std::nullopt;
      c = c << 6 | (next & 0x3F);
    }
    i += length;
    if (c >= 0x10000) {
      put(0xD800 + ((c - 0x10000) >> 10));
      put(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      put(c);
    }
  }
  return out;
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// Blank bytes are ASCII, and no GBK second byte is below 0x40, so trimming
// byte-wise never cuts a character.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// The names as searched for and written: trimmed like the file's own, and
// in the file's encoding.
struct Names {
  Names(bool utf8, std::string_view section, std::string_view key) {
    this->section = utf8 ? GbkToUtf8(Trim(section)) : std::string(Trim(section));
    this->key = utf8 ? GbkToUtf8(Trim(key)) : std::string(Trim(key));
  }
  std::string section;
  std::string key;
};

char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Equal names, ASCII letters in either case; the halves of a two-byte
// character are compared exactly, since a second byte may look like a letter.
bool NamesEqual(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size();) {
    if (GbkCharSize(a, i) == 2) {
      if (a[i] != b[i] || a[i + 1] != b[i + 1]) return false;
      i += 2;
    } else {
      if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
      i += 1;
    }
  }
  return true;
}

enum class LineKind { kBlank, kComment, kSection, kItem, kOther };

struct Line {
  std::size_t begin = 0;  // first byte of the line
  std::size_t end = 0;    // one past the line's own bytes (before CR LF or LF)
  std::size_t next = 0;   // start of the following line
  LineKind kind = LineKind::kBlank;
  std::string_view name;  // section or key name, trimmed
  std::string_view value;  // item value, trimmed
};

Line ParseLine(std::string_view content, std::size_t begin) {
  Line line;
  line.begin = begin;
  std::size_t lf = content.find('\n', begin);
  line.next = lf == std::string_view::npos ? content.size() : lf + 1;
  line.end = lf == std::string_view::npos ? content.size() : lf;
  if (line.end > begin && content[line.end - 1] == '\r') --line.end;
  std::string_view text = Trim(content.substr(begin, line.end - begin));
  if (text.empty()) return line;
  if (text.front() == ';') {
    line.kind = LineKind::kComment;
    return line;
  }
  if (text.front() == '[') {
    std::size_t close = FindGbkChar(text, ']', 1);
    if (close != std::string_view::npos) {
      line.kind = LineKind::kSection;
      line.name = Trim(text.substr(1, close - 1));
      return line;
    }
    // Without its "]" the line opens no section; it is read like any other.
  }
  // "=" is below 0x40, so it is never the second byte of a character.
  std::size_t equals = text.find('=');
  if (equals == std::string_view::npos) {
    line.kind = LineKind::kOther;
    return line;
  }
  line.kind = LineKind::kItem;
  line.name = Trim(text.substr(0, equals));
  line.value = Trim(text.substr(equals + 1));
  return line;
}

// The file's encoding and where its lines start. Lines are parsed one at a
// time as they are needed, so a huge file of empty lines costs no memory.
struct FileLayout {
  std::size_t bodyStart = 0;  // after the byte order mark, if any
  bool utf8 = false;
  std::string_view lineBreak = "\r\n";  // for lines the file gains
};

FileLayout LayoutOf(std::string_view content) {
  FileLayout layout;
  if (content.substr(0, kUtf8Mark.size()) == kUtf8Mark) {
    layout.utf8 = true;
    layout.bodyStart = kUtf8Mark.size();
  }
  // The file's own line ends, as its first line break shows them.
  std::size_t lf = content.find('\n', layout.bodyStart);
  if (lf != std::string_view::npos && (lf == layout.bodyStart || content[lf - 1] != '\r')) layout.lineBreak = "\n";
  return layout;
}

// A file that begins with a UTF-16 byte order mark, and the byte order.
std::optional<bool> Utf16BigEndian(std::string_view content) {
  if (content.substr(0, 2) == kUtf16LeMark) return false;
  if (content.substr(0, 2) == kUtf16BeMark) return true;
  return std::nullopt;
}

std::string_view Unquote(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front())
    return value.substr(1, value.size() - 2);
  return value;
}

// Where a section's items are: the first section line of that name, the
// matching item, and the line after which a new item goes in that first
// section.
struct Lookup {
  std::optional<Line> sectionLine;
  std::optional<Line> itemLine;
  std::optional<Line> lastContentLine;
};

// Sections of the same name count as one, in file order; the first matching
// item wins, and a new item joins the first of them.
Lookup Find(std::string_view content, const FileLayout& layout, std::string_view section,
            std::string_view key) {
  Lookup found;
  bool inSection = false;
  bool inFirstSection = false;
  for (std::size_t at = layout.bodyStart; at < content.size();) {
    Line line = ParseLine(content, at);
    at = line.next;
    if (line.kind == LineKind::kSection) {
      inSection = NamesEqual(line.name, section);
      inFirstSection = inSection && !found.sectionLine;
      if (inFirstSection) {
        found.sectionLine = line;
        found.lastContentLine = line;
      }
      continue;
    }
    if (!inSection) continue;
    if (line.kind == LineKind::kItem && NamesEqual(line.name, key)) {
      found.itemLine = line;
      return found;
    }
    if (inFirstSection && (line.kind == LineKind::kItem || line.kind == LineKind::kOther))
      found.lastContentLine = line;
  }
  return found;
}

}  // namespace

std::optional<std::string> FindIniValue(std::string_view content, std::string_view section,
                                        std::string_view key) {
  if (std::optional<bool> bigEndian = Utf16BigEndian(content)) {
    std::optional<std::string> utf8 = Utf16ToUtf8(content.substr(2), *bigEndian);
    if (!utf8) return std::nullopt;
    return FindIniValue(std::string(kUtf8Mark) + *utf8, section, key);
  }
  FileLayout layout = LayoutOf(content);
  Names names(layout.utf8, section, key);
  Lookup found = Find(content, layout, names.section, names.key);
  if (!found.itemLine) return std::nullopt;
  std::string_view value = Unquote(found.itemLine->value);
  return layout.utf8 ? Utf8ToGbk(value) : std::string(value);
}

std::optional<std::string> SetIniValue(std::string_view content, std::string_view section,
                                       std::string_view key, std::string_view value) {
  if (std::optional<bool> bigEndian = Utf16BigEndian(content)) {
    std::optional<std::string> utf8 = Utf16ToUtf8(content.substr(2), *bigEndian);
    if (!utf8) return std::nullopt;
    std::optional<std::string> updated = SetIniValue(std::string(kUtf8Mark) + *utf8, section, key, value);
    if (!updated) return std::nullopt;
    std::optional<std::string> utf16 = Utf8ToUtf16(std::string_view(*updated).substr(kUtf8Mark.size()), *bigEndian);
    if (!utf16) return std::nullopt;
    return std::string(*bigEndian ? kUtf16BeMark : kUtf16LeMark) + *utf16;
  }
  FileLayout layout = LayoutOf(content);
  Names names(layout.utf8, section, key);
  std::string newValue = layout.utf8 ? GbkToUtf8(value) : std::string(value);
  Lookup found = Find(content, layout, names.section, names.key);
  std::string out;
  out.reserve(content.size() + names.section.size() + names.key.size() + newValue.size() + 8);

  if (found.itemLine) {
    const Line& line = *found.itemLine;
    out.append(content.substr(0, line.begin));
    // The line keeps its own line end; a last line without one gets the file's.
    std::string_view ending = content.substr(line.end, line.next - line.end);
    out.append(line.name).append("=").append(newValue).append(ending.empty() ? layout.lineBreak : ending);
    out.append(content.substr(line.next));
    return out;
  }
  if (found.sectionLine) {
    const Line& after = *found.lastContentLine;
    out.append(content.substr(0, after.next));
    if (after.next == after.end) out.append(layout.lineBreak);  // the file's last line had no line break
    out.append(names.key).append("=").append(newValue).append(layout.lineBreak);
    out.append(content.substr(after.next));
    return out;
  }
  out.append(content);
  if (content.size() > layout.bodyStart && content.back() != '\n') out.append(layout.lineBreak);
  out.append("[").append(names.section).append("]").append(layout.lineBreak);
  out.append(names.key).append("=").append(newValue).append(layout.lineBreak);
  return out;
}

std::string_view TrimIniBlanks(std::string_view text) { return Trim(text); }

std::string_view CapIniValue(std::string_view value) {
  if (value.size() <= kMaxIniValueBytes) return value;
  std::string_view cut = value.substr(0, kMaxIniValueBytes);
  std::size_t i = 0;
  while (i < cut.size() && i + GbkCharSize(cut, i) < cut.size()) i += GbkCharSize(cut, i);
  // `i` is the start of the last character; a lead byte there lost its half.
  if (IsGbkLeadByte(cut[i]) && GbkCharSize(cut, i) == 1) cut.remove_suffix(1);
  return cut;
}

}  // namespace platform
