// Texts (GBK byte strings) and picture byte arrays owned through
// AllocMemory/FreeMemory. An absent value holds no block; it reads as "".
#pragma once
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

#include "platform/core/memory.h"

namespace platform {

using ByteView = std::span<const std::uint8_t>;

namespace detail {

// One block from AllocMemory and its length. Moving hands the block over;
// a moved-in value replaces the held one only after it has been taken, so
// the old block is released last.
template <class Byte>
class OwnedBlock {
 public:
  OwnedBlock(const OwnedBlock&) = delete;
  OwnedBlock& operator=(const OwnedBlock&) = delete;

  bool absent() const { return block_ == nullptr; }
  std::size_t size() const { return size_; }

 protected:
  OwnedBlock() noexcept = default;
  OwnedBlock(OwnedBlock&& other) noexcept : block_(other.block_), size_(other.size_) {
    other.block_ = nullptr;
    other.size_ = 0;
  }
  OwnedBlock& operator=(OwnedBlock&& other) noexcept {
    if (this != &other) {
      Byte* incoming = other.block_;
      std::size_t incomingSize = other.size_;
      other.block_ = nullptr;
      other.size_ = 0;
      FreeMemory(block_);
      block_ = incoming;
      size_ = incomingSize;
    }
    return *this;
  }
  ~OwnedBlock() { FreeMemory(block_); }

  Byte* block_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace detail

// A NUL-terminated GBK text that owns its block. Assigning a new value
// releases the old block only after the new value has been made, so
// `x = Join({x, "\\"})` is safe.
class Text : public detail::OwnedBlock<char> {
 public:
  Text() noexcept = default;
  Text(Text&&) noexcept = default;
  Text& operator=(Text&&) noexcept = default;

  // A new block holding `bytes` up to the first zero byte, where every text
  // ends; an empty text is absent, as every platform operation's empty
  // result is.
  static Text FromBytes(std::string_view bytes);
  // A new block even when empty (joined texts are always present).
  static Text NewBlock(std::string_view bytes);

  const char* c_str() const { return block_ ? block_ : ""; }
  std::string_view view() const { return {c_str(), size_}; }
  operator std::string_view() const { return view(); }
  const char* block() const { return block_; }

 private:
  friend Text Join(std::initializer_list<std::string_view> parts);
};

// Puts the texts together in order into one new block (always present).
Text Join(std::initializer_list<std::string_view> parts);

// Byte-for-byte comparison as unsigned bytes: -1, 0 or 1; a proper prefix is
// the smaller.
int CompareText(std::string_view a, std::string_view b);

// The whole content of a picture file; absent when empty.
class PictureBytes : public detail::OwnedBlock<std::uint8_t> {
 public:
  PictureBytes() noexcept = default;
  PictureBytes(PictureBytes&&) noexcept = default;
  PictureBytes& operator=(PictureBytes&&) noexcept = default;

  // A new copy; empty input gives an absent value.
  static PictureBytes Copy(ByteView bytes);

  const std::uint8_t* data() const { return block_; }
  ByteView view() const { return {block_, size_}; }
  operator ByteView() const { return view(); }
};

}  // namespace platform
