#include "platform/core/memory.h"

#include <link.h>

#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/core/fatal.h"

namespace platform {
namespace {

struct Range {
  std::uintptr_t begin, end;
};

// Read-only PT_LOAD segments of the main executable, found once.
const std::vector<Range>& ConstantRanges() {
  static const std::vector<Range> ranges = [] {
    std::vector<Range> found;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* out) -> int {
          auto& list = *static_cast<std::vector<Range>*>(out);
          // The first object reported is the executable itself.
          for (int i = 0; i < info->dlpi_phnum; ++i) {
            const auto& ph = info->dlpi_phdr[i];
            if (ph.p_type == PT_LOAD && !(ph.p_flags & PF_W)) {
              std::uintptr_t b = info->dlpi_addr + ph.p_vaddr;
              list.push_back({b, b + ph.p_memsz});
            }
          }
          return 1;
        },
        &found);
    return found;
  }();
  return ranges;
}

// Address space held back for the end: when the heap is exhausted, the
// fatal error box still has to be built, and that takes memory of its own.
void* g_reserve = std::malloc(16u << 20);

}  // namespace

bool IsConstantData(const void* p) {
  auto a = reinterpret_cast<std::uintptr_t>(p);
  for (const Range& r : ConstantRanges())
    if (a >= r.begin && a < r.end) return true;
  return false;
}

void* AllocMemory(std::size_t size) {
  void* block = std::malloc(size == 0 ? 1 : size);
  if (!block) {
    std::free(g_reserve);
    g_reserve = nullptr;
    // "分配 %d 字节内存失败!" with the size in decimal.
    std::string message = "\xB7\xD6\xC5\xE4 " + std::to_string(size) +
                          " \xD7\xD6\xBD\xDA\xC4\xDA\xB4\xE6\xCA\xA7\xB0\xDC!";
    FatalError(message);
  }
  return block;
}

void FreeMemory(const void* block) {
  if (!block || IsConstantData(block)) return;
  std::free(const_cast<void*>(block));
}

}  // namespace platform
