// The format decoders behind DecodeFace and DecodeObjectPicture. Each takes
// the whole file and gives a picture within the limits of picture.h, or the
// reason there is none; none of them trusts a header field.
#pragma once
#include <cstdint>

#include "platform/picture/picture.h"

namespace platform::picture::detail {

inline constexpr std::uint32_t kUncovered = 0x00FFFFFFu;  // canvas no image has covered
inline constexpr std::uint32_t kOpaqueBlack = 0xFF000000u;

constexpr std::uint32_t Argb(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  return (a << 24) | (r << 16) | (g << 8) | b;
}

// Blends a non-premultiplied pixel over opaque white.
constexpr std::uint32_t OverWhite(std::uint32_t argb) {
  const std::uint32_t a = argb >> 24;
  auto blend = [a](std::uint32_t c) { return (c * a + 255 * (255 - a) + 127) / 255; };
  return Argb(255, blend((argb >> 16) & 0xFF), blend((argb >> 8) & 0xFF), blend(argb & 0xFF));
}

// A picture of one frame with no delay.
Picture SingleFrame(int width, int height, std::vector<std::uint32_t> pixels);

enum class GifFrames { FirstOnly, All };
Decoded DecodeGif(ByteView bytes, GifFrames frames);

// PNG: RGBA and grey+alpha keep their alpha; other colour types are opaque.
// With `honourTransparencyChunk` a tRNS chunk becomes alpha too (as icons
// need); the picture files themselves ignore it.
Decoded DecodePng(ByteView bytes, bool honourTransparencyChunk = false);

Decoded DecodeJpeg(ByteView bytes);
Decoded DecodeBmp(ByteView bytes);
Decoded DecodeIcon(ByteView bytes);  // icons and cursors, drawn on white
Decoded DecodePcx(ByteView bytes);

}  // namespace platform::picture::detail
