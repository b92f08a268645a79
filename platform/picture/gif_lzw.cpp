#include "platform/picture/gif_lzw.h"

#include <array>
#include <cstring>

namespace platform::picture::detail {
namespace {

constexpr int kMaxCodeBits = 12;
constexpr int kTableSize = 1 << kMaxCodeBits;
// A minimum code size above 8 leaves room for pixel values beyond any colour
// table; they are kept to their low byte, as the common viewers do. 11 is
// the largest size whose first codes (clear, end, the first new string)
// still fit in 12 bits.
constexpr int kMaxMinCodeSize = kMaxCodeBits - 1;

// Codes are packed from the lowest bit of each byte up.
class CodeReader {
 public:
  explicit CodeReader(std::span<const std::uint8_t> data) : data_(data) {}

  // False when the data ends before a whole code.
  bool Next(int bits, int& code) {
    if (count_ < bits) Refill();
    if (count_ < bits) return false;
    code = static_cast<int>(buffer_ & ((1u << bits) - 1));
    buffer_ >>= bits;
    count_ -= bits;
    return true;
  }

 private:
  // Takes as many whole bytes as fit. Bits above `count_` may already hold
  // the next byte's bits from an earlier word; or-ing them in again changes
  // nothing.
  void Refill() {
    const std::size_t left = data_.size() - position_;
    if (left >= 8) {
      const std::uint8_t* p = data_.data() + position_;
      std::uint64_t word = 0;
      for (int i = 7; i >= 0; --i) word = (word << 8) | p[i];
      buffer_ |= word << count_;
      const int take = (63 - count_) >> 3;
      position_ += static_cast<std::size_t>(take);
      count_ += take * 8;
      return;
    }
    while (count_ <= 56 && position_ < data_.size()) {
      buffer_ |= static_cast<std::uint64_t>(data_[position_++]) << count_;
      count_ += 8;
    }
  }

  std::span<const std::uint8_t> data_;
  std::size_t position_ = 0;
  std::uint64_t buffer_ = 0;
  int count_ = 0;
};

// Copies `count` bytes of an earlier string to the end of the output, cut
// to `room`. Most strings are short: while there is room for it, a fixed
// 16 bytes is copied, read whole before written, and what lies beyond the
// string is overwritten by the strings that follow.
inline void CopyString(std::uint8_t* to, const std::uint8_t* from, std::size_t count, std::size_t room) {
  constexpr std::size_t kBlock = 16;
  if (count <= kBlock && room >= kBlock) {
    std::uint8_t block[kBlock];
    std::memcpy(block, from, kBlock);
    std::memcpy(to, block, kBlock);
    return;
  }
  std::memcpy(to, from, count < room ? count : room);
}

}  // namespace

LzwResult DecodeLzw(std::span<const std::uint8_t> data, int minCodeSize, std::span<std::uint8_t> out) {
  if (minCodeSize < 1 || minCodeSize > kMaxMinCodeSize) return LzwResult::Damaged;
  const std::size_t total = out.size();
  if (total == 0) return LzwResult::Complete;
  const int clear = 1 << minCodeSize;
  const int end = clear + 1;

  // Every string of the table is the string of an earlier code plus one
  // byte, so it already stands in the output: where it starts there, and how
  // long it is. Codes below `clear` are the single bytes themselves.
  std::array<std::uint32_t, kTableSize> start;
  std::array<std::uint16_t, kTableSize> length;

  CodeReader reader(data);
  std::uint8_t* const pixels = out.data();
  std::size_t position = 0;
  int codeBits = minCodeSize + 1;
  int next = clear + 2;
  bool havePrevious = false;
  std::size_t previousStart = 0, previousLength = 0;

  for (;;) {
    int code = 0;
    if (!reader.Next(codeBits, code)) return LzwResult::Damaged;
    if (code == clear) {
      codeBits = minCodeSize + 1;
      next = clear + 2;
      havePrevious = false;
      continue;
    }
    if (code == end) return LzwResult::Damaged;  // all pixels would have ended the loop first

    const std::size_t at = position;
    std::size_t count = 0;
    if (!havePrevious) {
      if (code > clear) return LzwResult::Damaged;  // the first code of a table must be a byte
      pixels[position++] = static_cast<std::uint8_t>(code);
      count = 1;
    } else {
      if (code > next || (code == next && next == kTableSize)) return LzwResult::Damaged;
      const bool known = code < next;
      if (next < kTableSize) {
        start[next] = static_cast<std::uint32_t>(previousStart);
        length[next] = static_cast<std::uint16_t>(previousLength + 1);
        ++next;
        if (next == (1 << codeBits) && codeBits < kMaxCodeBits) ++codeBits;
      }
      const std::size_t room = total - position;
      if (known && code < clear) {
        pixels[position++] = static_cast<std::uint8_t>(code);
        count = 1;
      } else if (known) {
        count = length[code];
        CopyString(pixels + position, pixels + start[code], count, room);
        position += count < room ? count : room;
      } else {
        // The code being defined right now: the previous string and its own
        // first byte. The previous string ends where this one begins.
        count = previousLength + 1;
        CopyString(pixels + position, pixels + previousStart, previousLength, room);
        position += previousLength < room ? previousLength : room;
        if (position < total) pixels[position++] = pixels[previousStart];
      }
    }
    if (position == total) return LzwResult::Complete;
    havePrevious = true;
    previousStart = at;
    previousLength = count;
  }
}

}  // namespace platform::picture::detail
