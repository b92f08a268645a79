// Heap blocks for texts, byte arrays and the clock's own objects.
#pragma once
#include <cstddef>

namespace platform {

// A block of `size` bytes, contents undefined. Never null: when the heap is
// exhausted the program ends through the fatal error box.
void* AllocMemory(std::size_t size);

// Releases a block from AllocMemory. Null and the program's constant data
// (its literal texts and pictures) are left alone.
void FreeMemory(const void* block);

// True when `p` lies in a read-only segment of the executable.
bool IsConstantData(const void* p);

}  // namespace platform
