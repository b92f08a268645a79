// FindFile and CloseFind: a directory search on the file system's listing.
#include <memory>
#include <string>

#include "platform/core/gbk_scan.h"
#include "platform/core/paths.h"
#include "platform/core/wildcard.h"
#include "platform/platform.h"

namespace platform {

struct FindHandle::State {
  std::unique_ptr<os::DirectoryListing> listing;
  std::string wildcard;  // GBK, matched against each entry's GBK name
};

namespace {

static_assert(os::kAttributeDirectory == kAttributeDirectory);
constexpr int kCountedAttributes = 0x37;  // read-only, hidden, system, directory, archive

// A name that no clock text spells, or one holding a "\" of its own, cannot
// be part of a clock path: listing it would offer an entry that never opens.
bool NameableByAClockPath(std::string_view clockName) {
  return !clockName.empty() && FindGbkChar(clockName, '\\') == std::string_view::npos;
}

bool Qualifies(int attributes, int attributeMask, int filesOnly) {
  if (filesOnly != 0 && (attributes & os::kAttributeDirectory)) return false;
  int wanted = attributeMask & kCountedAttributes;
  return wanted == 0 || (attributes & wanted) != 0;
}

// Splits "<dir>\<wildcard>" and opens the directory; false when there is no
// wildcard part or the directory cannot be listed.
bool StartSearch(std::string_view pattern, FindHandle::State& state) {
  std::size_t slash = FindLastGbkChar(pattern, '\\');
  std::string_view dir = slash == std::string_view::npos ? std::string_view{} : pattern.substr(0, slash);
  state.wildcard = slash == std::string_view::npos ? pattern : pattern.substr(slash + 1);
  if (state.wildcard.empty()) return false;
  state.listing = os::ListDirectory(FileNameOf(slash == 0 ? pattern.substr(0, 1) : dir));
  return state.listing != nullptr;
}

}  // namespace

FindHandle::FindHandle() = default;

FindHandle::~FindHandle() { CloseFind(*this); }

void CloseFind(FindHandle& handle) {
  delete handle.state;
  handle.state = nullptr;
}

Text FindFile(std::string_view pattern, int attributeMask, int filesOnly, FindHandle& handle) {
  if (!pattern.empty()) {
    CloseFind(handle);
    auto* state = new FindHandle::State;
    if (!StartSearch(pattern, *state)) {
      delete state;
      return {};
    }
    handle.state = state;
  }
  if (!handle.state) return {};
  // The listing order is the system's own, "." and ".." included.
  os::DirectoryEntry entry;
  while (handle.state->listing->Next(entry)) {
    if (!NameableByAClockPath(entry.clockName)) continue;
    if (!MatchesWildcard(handle.state->wildcard, entry.clockName)) continue;
    if (!Qualifies(entry.attributes, attributeMask, filesOnly)) continue;
    return Text::FromBytes(entry.clockName);
  }
  CloseFind(handle);
  return {};
}

}  // namespace platform
