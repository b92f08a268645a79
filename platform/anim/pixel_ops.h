// Conversions and compositing of single pixels.
#pragma once
#include <cstdint>

#include "platform/anim/animation_box.h"

namespace platform::anim::detail {

// 0x00BBGGRR (the platform's colours) to 0x00RRGGBB.
inline std::uint32_t ColourToRgb(Colour c) {
  const auto v = static_cast<std::uint32_t>(c & 0xFFFFFF);
  return ((v & 0xFF) << 16) | (v & 0xFF00) | ((v >> 16) & 0xFF);
}

// x * a / 255, rounded, for x and a in 0..255.
inline std::uint32_t MulDiv255(std::uint32_t x, std::uint32_t a) {
  const std::uint32_t t = x * a + 128;
  return (t + (t >> 8)) >> 8;
}

// Straight 0xAARRGGBB to premultiplied.
inline std::uint32_t Premultiply(std::uint32_t p) {
  const std::uint32_t a = p >> 24;
  if (a == 255) return p;
  if (a == 0) return 0;
  return (a << 24) | (MulDiv255((p >> 16) & 0xFF, a) << 16) | (MulDiv255((p >> 8) & 0xFF, a) << 8) |
         MulDiv255(p & 0xFF, a);
}

// Premultiplied `src` over an opaque `dst`; the result is opaque.
inline std::uint32_t Over(std::uint32_t src, std::uint32_t dst) {
  const std::uint32_t a = src >> 24;
  if (a == 255) return src;
  if (a == 0) return dst;
  const std::uint32_t inv = 255 - a;
  std::uint32_t rb = (dst & 0xFF00FF) * inv + 0x800080;
  rb = ((rb + ((rb >> 8) & 0xFF00FF)) >> 8) & 0xFF00FF;
  std::uint32_t g = (dst & 0x00FF00) * inv + 0x008000;
  g = ((g + ((g >> 8) & 0x00FF00)) >> 8) & 0x00FF00;
  // Premultiplied channels never exceed alpha, so the sums cannot carry.
  return 0xFF000000u | ((src & 0xFFFFFF) + rb + g);
}

}  // namespace platform::anim::detail
