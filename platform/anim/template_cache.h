// Decoded template pictures, so that objects made from one template while
// another made from it still lives share its frames. The cache holds no
// picture of its own: once the last object using it is gone (the hands took
// the skin's pictures, the chime has played), the memory goes too.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/anim/source_picture.h"

namespace platform::anim::detail {

class TemplateCache {
 public:
  // The decoded picture of `bytes` with `keying`, decoded on first use.
  // Entries are found by the bytes' address and size and confirmed against
  // a copy of the bytes, so a block reused for other content is decoded anew.
  SharedPicture Get(ByteView bytes, const Keying& keying);

 private:
  struct Entry {
    const std::uint8_t* data = nullptr;
    std::vector<std::uint8_t> copy;
    Keying keying;
    std::weak_ptr<const SourcePicture> picture;
    bool decodes = false;  // false: the bytes give no picture
    std::uint64_t lastUse = 0;
  };
  static constexpr std::size_t kMaxEntries = 8;
  std::vector<Entry> entries_;
  std::uint64_t clock_ = 0;
};

}  // namespace platform::anim::detail
