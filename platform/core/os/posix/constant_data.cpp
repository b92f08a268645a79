// The executable's read-only segments on ELF systems, from the dynamic
// loader's list of loaded objects.
#include <link.h>

#include "platform/core/os/os.h"

namespace platform::os {
namespace {

struct Found {
  std::span<AddressRange> out;
  std::size_t count = 0;
};

int NoteExecutableSegments(dl_phdr_info* info, std::size_t, void* data) {
  auto& found = *static_cast<Found*>(data);
  // The first object reported is the executable itself.
  for (int i = 0; i < info->dlpi_phnum && found.count < found.out.size(); ++i) {
    const auto& segment = info->dlpi_phdr[i];
    if (segment.p_type == PT_LOAD && !(segment.p_flags & PF_W)) {
      const std::uintptr_t begin = info->dlpi_addr + segment.p_vaddr;
      found.out[found.count++] = {begin, begin + segment.p_memsz};
    }
  }
  return 1;
}

}  // namespace

std::size_t FindConstantDataRanges(std::span<AddressRange> out) {
  Found found{out};
  dl_iterate_phdr(NoteExecutableSegments, &found);
  return found.count;
}

}  // namespace platform::os
