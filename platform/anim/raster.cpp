/*
 * Finds pixels that are not fully transparent by scanning rows from both ends, giving one bounding
 * span or one run per row.
 */
#include "platform/anim/raster.h"

namespace platform::anim::detail {

Span VisibleBounds(const std::uint32_t* pixels, int width, const Span& within) {
  // Starts inside out, so the first visible pixel sets every edge.
  Span found{within.right, within.bottom, within.left, within.top};
  for (std::int64_t y = within.top; y < within.bottom; ++y) {
    const std::uint32_t* row = pixels + y * width;
    std::int64_t x = within.left;
    while (x < within.right && (row[x] >> 24) == 0) ++x;
    if (x == within.right) continue;
    // Needs no lower bound: the visible pixel at x stops the backward scan.
    std::int64_t last = within.right - 1;
    while ((row[last] >> 24) == 0) --last;
    found.left = std::min(found.left, x);
    found.right = std::max(found.right, last + 1);
    found.top = std::min(found.top, y);
    found.bottom = y + 1;
  }
  if (found.empty()) return {};
  return found;
}

std::vector<RowSpan> RowSpans(const std::uint32_t* pixels, int width, const Span& within) {
  std::vector<RowSpan> spans;
  // Needs bottom >= top: a negative height would become a huge size.
  spans.reserve(static_cast<std::size_t>(within.bottom - within.top));
  for (std::int64_t y = within.top; y < within.bottom; ++y) {
    const std::uint32_t* row = pixels + y * width;
    std::int64_t x = within.left;
    while (x < within.right && (row[x] >> 24) == 0) ++x;
    if (x == within.right) {
      // Keeps entry i on row within.top + i even when nothing is visible.
      spans.push_back({});
      continue;
    }
    std::int64_t last = within.right - 1;
    while ((row[last] >> 24) == 0) --last;
    spans.push_back({static_cast<std::int32_t>(x), static_cast<std::int32_t>(last + 1)});
  }
  return spans;
}

}  // namespace platform::anim::detail
