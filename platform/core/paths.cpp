#include "platform/core/paths.h"

#include <utility>

#include "platform/platform.h"

namespace platform {
namespace {

struct ProgramDirectory {
  os::SystemPath system;
  std::string clock;  // the clock's text of `system`; empty for none
};

ProgramDirectory& Recorded() {
  static ProgramDirectory directory;
  return directory;
}

}  // namespace

void RecordProgramDirectory(os::SystemPath directory) {
  ProgramDirectory& recorded = Recorded();
  recorded.clock = directory.empty() ? std::string() : os::ClockTextOfSystemPath(directory);
  recorded.system = std::move(directory);
}

os::FileName FileNameOf(std::string_view clockPath) {
  const ProgramDirectory& program = Recorded();
  std::string_view prefix = program.clock;
  // The prefix ends at a character boundary of the clock path only when the
  // next byte is a "\" of its own: no lead byte of the prefix's text can
  // precede it, since the prefix is a whole text.
  if (!prefix.empty() && clockPath.substr(0, prefix.size()) == prefix) {
    std::string_view rest = clockPath.substr(prefix.size());
    if (rest.empty()) return {program.system, {}};
    if (rest.front() == '\\') return {program.system, rest.substr(1)};
  }
  return {{}, clockPath};
}

Text ClockDirFromFileSystem(const os::SystemPath& directory) {
  return Text::FromBytes(os::ClockTextOfSystemPath(directory));
}

Text GetProgramDir() { return Text::FromBytes(Recorded().clock); }

}  // namespace platform
