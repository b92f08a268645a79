// The executable's read-only parts on Windows: the sections of its loaded
// image that are not writable (code, read-only data).
#include "platform/core/os/os.h"
#include "platform/core/os/win32/windows_api.h"

namespace platform::os {

// Walks the section headers of the process's own executable in memory and returns how many ranges
// it wrote: 0 if a header signature does not match, at most out.size(), with further sections
// dropped.
std::size_t FindConstantDataRanges(std::span<AddressRange> out) {
  std::size_t count = 0;
  auto* image = reinterpret_cast<const unsigned char*>(::GetModuleHandleW(nullptr));
  if (!image) return count;
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(image);
  if (dos->e_magic != IMAGE_DOS_SIGNATURE) return count;
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(image + dos->e_lfanew);
  if (nt->Signature != IMAGE_NT_SIGNATURE) return count;
  const IMAGE_SECTION_HEADER* section = IMAGE_FIRST_SECTION(nt);
  for (WORD i = 0; i < nt->FileHeader.NumberOfSections && count < out.size(); ++i, ++section) {
    if ((section->Characteristics & IMAGE_SCN_MEM_WRITE) || !(section->Characteristics & IMAGE_SCN_MEM_READ))
      continue;
    // VirtualAddress counts from the load address: an image at 0x400000 with a section at 0x1000
    // of size 0x234 gives 0x401000 to 0x401234, end exclusive.
    const auto begin = reinterpret_cast<std::uintptr_t>(image) + section->VirtualAddress;
    out[count++] = {begin, begin + section->Misc.VirtualSize};
  }
  return count;
}

}  // namespace platform::os
