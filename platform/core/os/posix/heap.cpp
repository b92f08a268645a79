// The heap's end on POSIX: the address-space reserve for the fatal error
// box, and (with glibc, outside the sanitizer builds, whose allocator is
// their own) the C allocation functions of the whole process.
//
// Every library the program uses allocates with malloc: Qt's containers and
// images, libxcb, libpng, libjpeg, giflib. Each of them turns a failed
// malloc into something of its own: Qt throws std::bad_alloc out of an event
// handler (the process aborts), libpng and libjpeg raise their error and the
// picture becomes "no picture" (png_error "Out of Memory",
// JERR_OUT_OF_MEMORY), giflib reports D_GIF_ERR_NOT_ENOUGH_MEM. The program
// defines the allocation functions itself, so that they are the ones every
// library calls: they forward to glibc's allocator and a request that the
// heap cannot meet ends the program through OutOfMemory with its size, the
// platform's fatal error. One rule, whatever the library and whatever the
// limit: memory that cannot be had is fatal. A picture is "no picture" only
// by its own sizes measured against the decoders' fixed limits, never by
// how much memory the machine has left.
#include <sys/mman.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>

#include "platform/core/memory.h"
#include "platform/core/os/os.h"

namespace platform::os {
namespace {

// Enough for Qt to build and show the message box and for the text on
// stderr, with the heap otherwise exhausted.
constexpr std::size_t kReserveBytes = std::size_t{16} << 20;

// Mapped without access: it holds address space (what RLIMIT_AS counts)
// and no memory.
void* TakeReserve() {
  void* reserve = ::mmap(nullptr, kReserveBytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  return reserve == MAP_FAILED ? nullptr : reserve;
}

std::atomic<void*> g_reserve{TakeReserve()};

}  // namespace

void ReleaseAddressSpaceReserve() {
  if (void* reserve = g_reserve.exchange(nullptr)) ::munmap(reserve, kReserveBytes);
}

}  // namespace platform::os

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void* __libc_valloc(std::size_t size);
void* __libc_pvalloc(std::size_t size);
}

namespace {

// A null result is the heap's failure only when glibc says so (ENOMEM): a
// bad alignment is the caller's error (EINVAL) and stays a plain null.
void* Checked(void* block, std::size_t size) {
  if (!block && size != 0 && errno == ENOMEM) platform::OutOfMemory(size);
  return block;
}

bool IsPowerOfTwo(std::size_t n) { return n != 0 && (n & (n - 1)) == 0; }

}  // namespace

extern "C" {

void* malloc(std::size_t size) noexcept { return Checked(__libc_malloc(size), size); }

void* calloc(std::size_t count, std::size_t size) noexcept {
  // An overflowing product is no request for memory at all: the caller gets
  // its null as the C library promises.
  if (size != 0 && count > SIZE_MAX / size) {
    errno = ENOMEM;
    return nullptr;
  }
  return Checked(__libc_calloc(count, size), count * size);
}

// realloc(block, 0) frees the block and may give null: not a failure.
void* realloc(void* block, std::size_t size) noexcept { return Checked(__libc_realloc(block, size), size); }

void* reallocarray(void* block, std::size_t count, std::size_t size) noexcept {
  if (size != 0 && count > SIZE_MAX / size) {
    errno = ENOMEM;
    return nullptr;
  }
  return realloc(block, count * size);
}

void* memalign(std::size_t alignment, std::size_t size) noexcept { return Checked(__libc_memalign(alignment, size), size); }

void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept { return memalign(alignment, size); }

int posix_memalign(void** out, std::size_t alignment, std::size_t size) noexcept {
  if (!IsPowerOfTwo(alignment) || alignment % sizeof(void*) != 0) return EINVAL;
  *out = memalign(alignment, size);
  return 0;
}

void* valloc(std::size_t size) noexcept { return Checked(__libc_valloc(size), size); }

void* pvalloc(std::size_t size) noexcept { return Checked(__libc_pvalloc(size), size); }

}  // extern "C"

#endif
