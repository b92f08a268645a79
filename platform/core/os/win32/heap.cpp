// The heap's end on Windows: the address-space reserve for the fatal error
// box, and the C allocation functions of everything linked into the program.
//
// libpng and libjpeg allocate with malloc and turn a failed malloc into
// "no picture". As on POSIX, memory that cannot be had is fatal instead,
// whatever the library: the program is linked with --wrap for malloc, calloc
// and realloc (platform/core/CMakeLists.txt), so every call to them in the
// program's own objects and in the static libraries comes here, forwards to
// the C library and ends the program through OutOfMemory when the heap
// cannot meet it. The C library's own calls inside its DLL stay its own.
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>

#include "platform/core/memory.h"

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

extern "C" {
void* __real_malloc(std::size_t size);
void* __real_calloc(std::size_t count, std::size_t size);
void* __real_realloc(void* block, std::size_t size);

void* __wrap_malloc(std::size_t size) {
  void* block = __real_malloc(size);
  // A zero-size request may give null without the heap having failed.
  if (!block && size != 0) platform::OutOfMemory(size);
  return block;
}

void* __wrap_calloc(std::size_t count, std::size_t size) {
  // An overflowing product is no request for memory at all: the caller gets
  // its null as the C library promises.
  if (size != 0 && count > SIZE_MAX / size) {
    errno = ENOMEM;
    return nullptr;
  }
  void* block = __real_calloc(count, size);
  if (!block && count * size != 0) platform::OutOfMemory(count * size);
  return block;
}

// realloc(block, 0) frees the block and gives null: not a failure.
void* __wrap_realloc(void* block, std::size_t size) {
  void* moved = __real_realloc(block, size);
  if (!moved && size != 0) platform::OutOfMemory(size);
  return moved;
}
}  // extern "C"
