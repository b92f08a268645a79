// The LZW decompressor of GIF image data. A decoder that walks every code's
// string backwards one byte at a time (giflib's does) was the largest single
// cost of the clock's start; this one copies each string from where it was
// first written in the output.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

namespace platform::picture::detail {

enum class LzwResult {
  Complete,  // every pixel decoded; data after the last one is ignored
  Damaged,   // a code that cannot be, or the data or its end code came too early
};

// Decodes `data` (the image's data sub-blocks joined, without their length
// bytes) with the image's minimum code size into exactly `out.size()` pixel
// values. On damage `out` is partly written. The minimum code size is 1 to
// 11; a pixel value of more than 8 bits keeps its low byte.
LzwResult DecodeLzw(std::span<const std::uint8_t> data, int minCodeSize, std::span<std::uint8_t> out);

}  // namespace platform::picture::detail
