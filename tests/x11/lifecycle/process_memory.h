// The address space of a program under test, and whether this build's
// allocator is AddressSanitizer's (a limit on the address space breaks it,
// so the tests under such limits do not run there).
#pragma once
#include <sys/types.h>

namespace lifecycle_test {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kAddressSanitizer = true;
#else
inline constexpr bool kAddressSanitizer = false;
#endif
#else
inline constexpr bool kAddressSanitizer = false;
#endif

// The process's address space in bytes now (VmSize), and the most it has
// held so far (VmPeak); 0 when unknown.
unsigned long long AddressSpaceInUse(pid_t pid);
unsigned long long AddressSpacePeak(pid_t pid);

}  // namespace lifecycle_test
