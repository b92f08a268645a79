// Sizes computed from untrusted header fields: every product is checked
// against a limit before anything is allocated or indexed.
#pragma once
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>

#include "platform/picture/picture.h"

namespace platform::picture::detail {

// The product of the factors, or nothing when a factor is negative or the
// product would pass `limit`.
inline std::optional<std::uint64_t> CheckedProduct(std::initializer_list<std::int64_t> factors,
                                                   std::uint64_t limit = INT64_MAX) {
  std::uint64_t product = 1;
  for (std::int64_t factor : factors) {
    if (factor < 0) return std::nullopt;
    const auto f = static_cast<std::uint64_t>(factor);
    if (f != 0 && product > limit / f) return std::nullopt;
    product *= f;
  }
  if (product > limit) return std::nullopt;
  return product;
}

// What the record of every frame after the first costs besides its canvas,
// counted as pixels (a frame record and its block are about 64 bytes): a
// picture of many tiny frames pays for them too.
inline constexpr std::int64_t kFrameRecordPixels = 16;

// True when `frames` canvases of width x height, with their records, stay
// within the picture limits.
inline bool FitsLimits(std::int64_t width, std::int64_t height, std::int64_t frames = 1) {
  if (width < 1 || height < 1 || frames < 1 || width > kMaxSide || height > kMaxSide || frames > kMaxFrames)
    return false;
  const auto canvases = CheckedProduct({width, height, frames}, kMaxTotalPixels);
  return canvases && *canvases + (frames - 1) * kFrameRecordPixels <= static_cast<std::uint64_t>(kMaxTotalPixels);
}

// Bytes in a row of `width` pixels of `bits` each, padded to a multiple of
// `alignBytes`; nothing on overflow.
inline std::optional<std::uint64_t> PaddedRowBytes(std::int64_t width, std::int64_t bits,
                                                   std::int64_t alignBytes) {
  const auto rowBits = CheckedProduct({width, bits}, INT32_MAX);
  if (!rowBits || alignBytes < 1) return std::nullopt;
  const std::uint64_t alignBits = static_cast<std::uint64_t>(alignBytes) * 8;
  return (*rowBits + alignBits - 1) / alignBits * static_cast<std::uint64_t>(alignBytes);
}

}  // namespace platform::picture::detail
