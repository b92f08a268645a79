// The executable's read-only segments on ELF systems, from the dynamic
// loader's list of loaded objects.
#include <link.h>

#include "platform/core/os/os.h"

namespace platform::os {
namespace {

// Trivially destructible, so no destructor is ever registered for it: the
// ranges outlive every static object that may free a block at exit.
struct Ranges {
  AddressRange items[kMaxConstantRanges];
  std::size_t count = 0;
};

int NoteExecutableSegments(dl_phdr_info* info, std::size_t, void* out) {
  auto& ranges = *static_cast<Ranges*>(out);
  // The first object reported is the executable itself.
  for (int i = 0; i < info->dlpi_phnum && ranges.count < kMaxConstantRanges; ++i) {
    const auto& segment = info->dlpi_phdr[i];
    if (segment.p_type == PT_LOAD && !(segment.p_flags & PF_W)) {
      const std::uintptr_t begin = info->dlpi_addr + segment.p_vaddr;
      ranges.items[ranges.count++] = {begin, begin + segment.p_memsz};
    }
  }
  return 1;
}

Ranges Find() {
  Ranges ranges;
  dl_iterate_phdr(NoteExecutableSegments, &ranges);
  return ranges;
}

}  // namespace

std::span<const AddressRange> ConstantDataRanges() {
  static const Ranges ranges = Find();
  return {ranges.items, ranges.count};
}

}  // namespace platform::os
