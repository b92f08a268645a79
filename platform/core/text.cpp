/*
 * Builds owned texts and picture blocks from borrowed bytes, and compares texts. The text
 * functions cut each input at its first zero byte, so the stored size agrees with what a reader of
 * c_str() sees, while PictureBytes::Copy keeps zero bytes as data. Empty input gives an absent
 * value from FromBytes and Copy, but a real block from NewBlock and Join.
 */
#include "platform/core/text.h"

#include <cstring>

#include "platform/core/memory.h"

namespace platform {
namespace {

// A text ends at its first zero byte: what follows one (a value read from a
// file that holds a NUL, say) is not part of it.
std::string_view UpToZero(std::string_view bytes) { return bytes.substr(0, bytes.find('\0')); }

}  // namespace

Text Text::NewBlock(std::string_view bytes) {
  bytes = UpToZero(bytes);
  Text t;
  t.block_ = static_cast<char*>(AllocMemory(bytes.size() + 1));
  // An empty view may hold a null pointer, which memcpy must not be given even for zero bytes.
  if (!bytes.empty()) std::memcpy(t.block_, bytes.data(), bytes.size());
  t.block_[bytes.size()] = '\0';
  t.size_ = bytes.size();
  return t;
}

Text Text::FromBytes(std::string_view bytes) {
  if (UpToZero(bytes).empty()) return Text();
  return NewBlock(bytes);
}

Text Join(std::initializer_list<std::string_view> parts) {
  std::size_t total = 0;
  for (auto p : parts) total += UpToZero(p).size();
  Text joined;
  joined.block_ = static_cast<char*>(AllocMemory(total + 1));
  std::size_t at = 0;
  for (auto p : parts) {
    // Cut exactly as in the sizing pass, or the copies would not match the block's size.
    p = UpToZero(p);
    if (!p.empty()) std::memcpy(joined.block_ + at, p.data(), p.size());
    at += p.size();
  }
  joined.block_[total] = '\0';
  joined.size_ = total;
  return joined;
}

int CompareText(std::string_view a, std::string_view b) {
  a = UpToZero(a);
  b = UpToZero(b);
  std::size_t n = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < n; ++i) {
    // Where char is signed, a GBK lead byte such as 0x81 would otherwise sort before ASCII.
    auto x = static_cast<unsigned char>(a[i]);
    auto y = static_cast<unsigned char>(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

PictureBytes PictureBytes::Copy(ByteView bytes) {
  PictureBytes p;
  if (bytes.empty()) return p;
  p.block_ = static_cast<std::uint8_t*>(AllocMemory(bytes.size()));
  std::memcpy(p.block_, bytes.data(), bytes.size());
  p.size_ = bytes.size();
  return p;
}

}  // namespace platform
