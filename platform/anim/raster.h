// Pixel buffers and rectangles the engine draws with. Pixels inside the
// engine are premultiplied 0xAARRGGBB, so a fully transparent pixel is 0.
#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/anim/animation_box.h"

namespace platform::anim::detail {

struct Raster {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // width * height
};

// Rectangles in 64-bit coordinates: object positions may lie anywhere, and
// adding a picture's extent to them must not overflow.
struct Span {
  std::int64_t left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive
  bool empty() const { return right <= left || bottom <= top; }
  std::int64_t area() const { return empty() ? 0 : (right - left) * (bottom - top); }
};

inline Span Intersect(const Span& a, const Span& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
          std::min(a.bottom, b.bottom)};
}

inline Span Union(const Span& a, const Span& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}

inline Span Offset(const Span& s, std::int64_t dx, std::int64_t dy) {
  return {s.left + dx, s.top + dy, s.right + dx, s.bottom + dy};
}

// Only for spans already cut to the box.
inline Rect ToRect(const Span& s) {
  if (s.empty()) return {};
  return {static_cast<int>(s.left), static_cast<int>(s.top), static_cast<int>(s.right),
          static_cast<int>(s.bottom)};
}

// The smallest span holding every pixel of `r` (rows of `width`) whose alpha
// is not 0, searched inside `within`.
Span VisibleBounds(const std::uint32_t* pixels, int width, const Span& within);

// Where a row's visible pixels lie (left..right, right exclusive); right <=
// left when the row has none.
struct RowSpan {
  std::int32_t left = 0, right = 0;
};

// The visible extent of each row of `within` (rows of `width`), in the same
// coordinates as `within`.
std::vector<RowSpan> RowSpans(const std::uint32_t* pixels, int width, const Span& within);

}  // namespace platform::anim::detail
