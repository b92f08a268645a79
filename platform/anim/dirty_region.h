// The parts of the box that changed since the last compose, as a few
// rectangles: overlapping ones are merged so nothing is composed twice.
#pragma once
#include <vector>

#include "platform/anim/raster.h"

namespace platform::anim::detail {

class DirtyRegion {
 public:
  explicit DirtyRegion(Span bounds) : bounds_(bounds) {}
  void Add(Span area);  // cut to the bounds
  bool empty() const { return rects_.empty(); }
  std::vector<Span> Take();

 private:
  static constexpr std::size_t kMaxRects = 64;
  Span bounds_;
  std::vector<Span> rects_;
};

}  // namespace platform::anim::detail
