/*
 * Collects changed areas as a short list of rectangles, merged as they come in, until Take empties
 * it.
 */
#include "platform/anim/dirty_region.h"

namespace platform::anim::detail {

namespace {

// Worth one rectangle: they overlap, or their union costs no more than both.
bool ShouldMerge(const Span& a, const Span& b) {
  if (!Intersect(a, b).empty()) return true;
  // Two 10x10 squares side by side merge (200 <= 200); touching only at a corner they stay apart
  // (400 > 200).
  return Union(a, b).area() <= a.area() + b.area();
}

}  // namespace

void DirtyRegion::Add(Span area) {
  area = Intersect(area, bounds_);
  if (area.empty()) return;
  // The grown area may now meet rectangles already passed, so each merge restarts the scan.
  for (bool merged = true; merged;) {
    merged = false;
    for (std::size_t i = 0; i < rects_.size(); ++i) {
      if (ShouldMerge(rects_[i], area)) {
        area = Union(rects_[i], area);
        rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(i));
        merged = true;
        break;
      }
    }
  }
  rects_.push_back(area);
  if (rects_.size() > kMaxRects) {
    Span all;
    for (const auto& r : rects_) all = Union(all, r);
    rects_.assign(1, all);
  }
}

std::vector<Span> DirtyRegion::Take() {
  std::vector<Span> out;
  out.swap(rects_);
  return out;
}

}  // namespace platform::anim::detail
