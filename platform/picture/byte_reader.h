// Bounds-checked reads from a byte view: little-endian, and big-endian for PNG.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/core/text.h"

namespace platform::picture::detail {

// `length` bytes at `offset`, or nothing when they do not all lie in `bytes`.
inline std::optional<ByteView> Slice(ByteView bytes, std::uint64_t offset, std::uint64_t length) {
  if (offset > bytes.size() || length > bytes.size() - offset) return std::nullopt;
  return bytes.subspan(static_cast<std::size_t>(offset), static_cast<std::size_t>(length));
}

// The rest of `bytes` from `offset` (empty when past the end).
inline ByteView Tail(ByteView bytes, std::uint64_t offset) {
  return offset >= bytes.size() ? ByteView{} : bytes.subspan(static_cast<std::size_t>(offset));
}

// Unchecked reads: the caller has made sure the bytes are there (by Slice).
inline std::uint16_t Le16(ByteView b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}
inline std::uint32_t Le32(ByteView b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
         (static_cast<std::uint32_t>(b[at + 2]) << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
inline std::int32_t LeS32(ByteView b, std::size_t at) { return static_cast<std::int32_t>(Le32(b, at)); }
inline std::uint32_t Be32(ByteView b, std::size_t at) {
  return std::uint32_t{b[at]} << 24 | std::uint32_t{b[at + 1]} << 16 | std::uint32_t{b[at + 2]} << 8 | b[at + 3];
}

}  // namespace platform::picture::detail
