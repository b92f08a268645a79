// Decoded template pictures, so that objects made again and again from one
// template (the hourly chime) do not decode its frames each time.
#pragma once
#include <cstdint>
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
    SharedPicture picture;  // null: the bytes give no picture
    std::uint64_t lastUse = 0;
  };
  static constexpr std::size_t kMaxEntries = 8;
  std::vector<Entry> entries_;
  std::uint64_t clock_ = 0;
};

}  // namespace platform::anim::detail
