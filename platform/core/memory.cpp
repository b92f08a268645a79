#include "platform/core/memory.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

#include "platform/core/fatal.h"
#include "platform/core/os/os.h"

namespace platform {
namespace {

// An executable has a handful of read-only segments; more are not kept.
constexpr std::size_t kMaxConstantRanges = 16;

// Trivially destructible, so no destructor is ever registered for it: the
// ranges outlive every static object that may free a block at exit.
struct ConstantRanges {
  os::AddressRange items[kMaxConstantRanges];
  std::size_t count = 0;
};

// Found on the first call (from any thread) and kept for the whole process,
// static objects' destruction included; allocates nothing.
std::span<const os::AddressRange> ConstantDataRanges() {
  static const ConstantRanges ranges = [] {
    ConstantRanges found;
    found.count = os::FindConstantDataRanges(found.items);
    return found;
  }();
  return {ranges.items, ranges.count};
}

}  // namespace

bool IsConstantData(const void* p) {
  auto a = reinterpret_cast<std::uintptr_t>(p);
  for (const os::AddressRange& r : ConstantDataRanges())
    if (a >= r.begin && a < r.end) return true;
  return false;
}

void OutOfMemory(std::size_t size) {
  os::ReleaseAddressSpaceReserve();
  // "分配 %d 字节内存失败!" with the size in decimal, put together without
  // the heap.
  static constexpr char kBefore[] = "\xB7\xD6\xC5\xE4 ";
  static constexpr char kAfter[] = " \xD7\xD6\xBD\xDA\xC4\xDA\xB4\xE6\xCA\xA7\xB0\xDC!";
  char message[sizeof kBefore + 24 + sizeof kAfter];
  char* end = message;
  end = std::copy_n(kBefore, sizeof kBefore - 1, end);
  end = std::to_chars(end, end + 24, size).ptr;
  end = std::copy_n(kAfter, sizeof kAfter - 1, end);
  FatalError(std::string_view(message, static_cast<std::size_t>(end - message)));
}

void* AllocMemory(std::size_t size) {
  void* block = std::malloc(size == 0 ? 1 : size);
  if (!block) OutOfMemory(size);
  return block;
}

void FreeMemory(const void* block) {
  if (!block || IsConstantData(block)) return;
  std::free(const_cast<void*>(block));
}

}  // namespace platform
