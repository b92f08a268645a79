// One object of the program's own in a block from AllocMemory, released
// through FreeMemory when the owner lets it go.
#pragma once
#include <new>
#include <utility>

#include "platform/core/memory.h"

namespace platform {

template <class T>
class Owned {
 public:
  Owned() = default;
  Owned(const Owned&) = delete;
  Owned& operator=(const Owned&) = delete;
  ~Owned() { Release(); }

  template <class... Args>
  void Create(Args&&... args) {
    void* block = AllocMemory(sizeof(T));
    T* made = new (block) T(std::forward<Args>(args)...);
    Release();
    object_ = made;
  }
  // Runs the object's destructor, then frees its block.
  void Release() {
    if (!object_) return;
    T* gone = object_;
    object_ = nullptr;
    gone->~T();
    FreeMemory(gone);
  }

  T* operator->() const { return object_; }
  T& operator*() const { return *object_; }
  explicit operator bool() const { return object_ != nullptr; }

 private:
  T* object_ = nullptr;
};

}  // namespace platform
