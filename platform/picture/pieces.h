// A file with parts left out: the pieces that remain, read as one stream.
// The PNG and JPEG decoders hand their libraries only the parts a picture
// needs, without copying them.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/core/text.h"

namespace platform::picture::detail {

class Pieces {
 public:
  // Adds the next piece; one that continues the last piece in the file
  // joins it, and an empty one is dropped.
  void Add(ByteView piece) {
    if (piece.empty()) return;
    if (!pieces_.empty() && pieces_.back().data() + pieces_.back().size() == piece.data()) {
      pieces_.back() = ByteView(pieces_.back().data(), pieces_.back().size() + piece.size());
      return;
    }
    pieces_.push_back(piece);
  }

  // Copies up to `length` bytes from where the last read ended; gives how
  // many there were.
  std::size_t Read(std::uint8_t* out, std::size_t length) {
    std::size_t copied = 0;
    while (copied < length && next_ < pieces_.size()) {
      const ByteView piece = pieces_[next_];
      const std::size_t n = std::min(length - copied, piece.size() - offset_);
      std::memcpy(out + copied, piece.data() + offset_, n);
      copied += n;
      offset_ += n;
      if (offset_ == piece.size()) ++next_, offset_ = 0;
    }
    return copied;
  }

  // The rest of the next piece as it stands (empty past the last one).
  ByteView NextPiece() {
    if (next_ >= pieces_.size()) return {};
    const ByteView rest = ByteView(pieces_[next_]).subspan(offset_);
    ++next_, offset_ = 0;
    return rest;
  }

 private:
  std::vector<ByteView> pieces_;
  std::size_t next_ = 0, offset_ = 0;
};

}  // namespace platform::picture::detail
