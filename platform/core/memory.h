// Heap blocks for texts, byte arrays and the clock's own objects.
#pragma once
#include <cstddef>

namespace platform {

// A block of `size` bytes, contents undefined. Never null: when the heap is
// exhausted the program ends through the fatal error box.
void* AllocMemory(std::size_t size);

// Releases a block from AllocMemory. Null and the program's constant data
// (its literal texts and pictures) are left alone. Safe at any moment of the
// process, while static objects are destroyed included.
void FreeMemory(const void* block);

// True when `p` lies in a read-only segment of the executable.
bool IsConstantData(const void* p);

// The end of the program when a request for `size` bytes cannot be met,
// wherever it was made (AllocMemory, operator new, the C allocation
// functions): the reserve is given back and the fatal error box says
// "分配 <size> 字节内存失败!".
[[noreturn]] void OutOfMemory(std::size_t size);

}  // namespace platform
