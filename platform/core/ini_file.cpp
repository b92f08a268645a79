// ReadIniItem and WriteIniItem: one item of a settings file on disk.
#include "platform/core/os/os.h"
#include "platform/core/gbk_scan.h"
#include "platform/core/ini_text.h"
#include "platform/core/paths.h"
#include "platform/platform.h"

namespace platform {
namespace {

// Far beyond any settings file; a larger one is taken as damaged: read as
// missing, never rewritten.
constexpr std::size_t kMaxSettingsFileBytes = std::size_t{16} << 20;

bool HasLineBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

// Names and values that would change the file's structure when written: a
// line break would start a line of its own (a forged key or section), "]"
// would end the section name early, "=" would move the key's end, and a key
// read as a comment or a section line could never be found again, so each
// write would add it once more.
bool CanBeWritten(std::string_view section, std::string_view key, std::string_view value) {
  if (HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value)) return false;
  if (FindGbkChar(section, ']') != std::string_view::npos) return false;
  if (key.find('=') != std::string_view::npos) return false;
  return key.front() != ';' && key.front() != '[';
}

}  // namespace

Text ReadIniItem(std::string_view file, std::string_view section, std::string_view key,
                 std::string_view defaultValue) {
  section = TrimIniBlanks(section);
  key = TrimIniBlanks(key);
  if (file.empty() || section.empty() || key.empty()) return {};
  os::FileContent content = os::ReadFile(FileNameOf(file), kMaxSettingsFileBytes);
  if (content.status == os::FileContent::Status::kRead) {
    if (auto value = FindIniValue(content.bytes, section, key)) return Text::FromBytes(CapIniValue(*value));
  }
  return Text::FromBytes(CapIniValue(defaultValue));
}

bool WriteIniItem(std::string_view file, std::string_view section, std::string_view key,
                  std::string_view value) {
  section = TrimIniBlanks(section);
  key = TrimIniBlanks(key);
  if (file.empty() || section.empty() || key.empty()) return false;
  if (!CanBeWritten(section, key, value)) return false;
  os::FileName name = FileNameOf(file);
  os::FileState state = os::ProbeFile(name);
  if (state == os::FileState::kReadOnly || state == os::FileState::kOther) return false;
  bool exists = state == os::FileState::kWritable;
  std::string old;
  if (exists) {
    os::FileContent content = os::ReadFile(name, kMaxSettingsFileBytes);
    // A file that cannot be read in full cannot be rewritten without loss.
    if (content.status != os::FileContent::Status::kRead) return false;
    old = std::move(content.bytes);
  }
  std::optional<std::string> updated = SetIniValue(old, section, key, value);
  if (!updated) return false;  // a file that cannot be changed without loss
  if (exists && *updated == old) {
    // Nothing to write; what a killed earlier save left goes all the same.
    os::RemoveLeftovers(name);
    return true;
  }
  return os::ReplaceFile(name, *updated);
}

}  // namespace platform
