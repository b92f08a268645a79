// The heap's end on Windows: the address-space reserve for the fatal error
// box. (The C allocation functions stay the C library's own here: a library
// whose malloc fails handles that itself, as on the sanitizer builds.)
#include <atomic>

#include "platform/core/os/os.h"
#include "platform/core/os/win32/windows_api.h"

namespace platform::os {
namespace {

// Enough to build and show the message box with the heap otherwise exhausted.
constexpr std::size_t kReserveBytes = std::size_t{16} << 20;

// Reserved, not committed: it holds address space and no memory.
std::atomic<void*> g_reserve{::VirtualAlloc(nullptr, kReserveBytes, MEM_RESERVE, PAGE_NOACCESS)};

}  // namespace

void ReleaseAddressSpaceReserve() {
  if (void* reserve = g_reserve.exchange(nullptr)) ::VirtualFree(reserve, 0, MEM_RELEASE);
}

}  // namespace platform::os
