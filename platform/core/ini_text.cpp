#include "platform/core/ini_text.h"

#include "platform/core/gbk.h"
#include "platform/core/gbk_scan.h"

namespace platform {
namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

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
};

FileLayout LayoutOf(std::string_view content) {
  FileLayout layout;
  if (content.substr(0, kUtf8Mark.size()) == kUtf8Mark) {
    layout.utf8 = true;
    layout.bodyStart = kUtf8Mark.size();
  }
  return layout;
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
  FileLayout layout = LayoutOf(content);
  Names names(layout.utf8, section, key);
  Lookup found = Find(content, layout, names.section, names.key);
  if (!found.itemLine) return std::nullopt;
  std::string_view value = Unquote(found.itemLine->value);
  return layout.utf8 ? Utf8ToGbk(value) : std::string(value);
}

std::string SetIniValue(std::string_view content, std::string_view section, std::string_view key,
                        std::string_view value) {
  FileLayout layout = LayoutOf(content);
  Names names(layout.utf8, section, key);
  std::string newValue = layout.utf8 ? GbkToUtf8(value) : std::string(value);
  Lookup found = Find(content, layout, names.section, names.key);
  std::string out;
  out.reserve(content.size() + names.section.size() + names.key.size() + newValue.size() + 8);

  if (found.itemLine) {
    const Line& line = *found.itemLine;
    out.append(content.substr(0, line.begin));
    out.append(line.name).append("=").append(newValue).append("\r\n");
    out.append(content.substr(line.next));
    return out;
  }
  if (found.sectionLine) {
    const Line& after = *found.lastContentLine;
    out.append(content.substr(0, after.next));
    if (after.next == after.end) out.append("\r\n");  // the file's last line had no line break
    out.append(names.key).append("=").append(newValue).append("\r\n");
    out.append(content.substr(after.next));
    return out;
  }
  out.append(content);
  if (content.size() > layout.bodyStart && content.back() != '\n') out.append("\r\n");
  out.append("[").append(names.section).append("]\r\n");
  out.append(names.key).append("=").append(newValue).append("\r\n");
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
