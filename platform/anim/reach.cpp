#include "platform/anim/reach.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/anim/sprite.h"

namespace platform::anim::detail {

namespace {

// A sample of a turned picture reads the four pixels around its point: their
// middles lie less than sqrt(2) from it. Two pixels cover that and rounding.
constexpr double kSampleReach = 2.0;

std::int32_t CutToRow(double x, int width) {
  return static_cast<std::int32_t>(std::clamp<double>(x, 0, width));
}

}  // namespace

Ring RingOf(const Placement& placement, int width, int height) {
  Ring ring;
  ring.centreX = width / 2.0;
  ring.centreY = height / 2.0;
  if (placement.boxWidth <= 0 || placement.boxHeight <= 0) return ring;
  // The centre in box pixels: the drawn extent's middle, whose parity matches
  // the picture's, so it is the same point at every angle.
  const Extent ext = TurnedExtent(width, height, placement.degrees);
  const double px = static_cast<double>(placement.left) + static_cast<double>(ext.width) / 2.0;
  const double py = static_cast<double>(placement.top) + static_cast<double>(ext.height) / 2.0;
  // The middles of the box's pixels.
  const double x0 = 0.5, x1 = placement.boxWidth - 0.5, y0 = 0.5, y1 = placement.boxHeight - 0.5;
  const double nearX = px - std::clamp(px, x0, x1), nearY = py - std::clamp(py, y0, y1);
  const double farX = std::max(std::abs(px - x0), std::abs(px - x1));
  const double farY = std::max(std::abs(py - y0), std::abs(py - y1));
  ring.inner = std::max(0.0, std::hypot(nearX, nearY) - kSampleReach);
  ring.outer = std::hypot(farX, farY) + kSampleReach;
  return ring;
}

RowRuns RunsInRing(const Ring& ring, std::int64_t y, int width) {
  RowRuns runs;
  const double dy = std::abs(static_cast<double>(y) + 0.5 - ring.centreY);
  if (ring.outer < 0 || dy > ring.outer) return runs;
  // Pixel x is in the ring when |x + 0.5 - centreX| lies in [inner', outer'],
  // the radii cut by this row. Rounded outward by a pixel on every side.
  const double outer = std::sqrt(ring.outer * ring.outer - dy * dy);
  const double mid = ring.centreX - 0.5;
  const std::int32_t left = CutToRow(std::floor(mid - outer) - 1, width);
  const std::int32_t right = CutToRow(std::ceil(mid + outer) + 2, width);
  if (ring.inner <= dy) {
    runs.first = {left, right};
    return runs;
  }
  const double inner = std::sqrt(ring.inner * ring.inner - dy * dy);
  // The hole: pixels strictly nearer than the inner radius, shrunk by a pixel.
  const std::int32_t holeLeft = CutToRow(std::ceil(mid - inner) + 1, width);
  const std::int32_t holeRight = CutToRow(std::floor(mid + inner), width);
  if (holeRight <= holeLeft) {
    runs.first = {left, right};
    return runs;
  }
  runs.first = {left, std::min(right, holeLeft)};
  runs.second = {std::max(left, holeRight), right};
  if (runs.first.right <= runs.first.left) runs.first = std::exchange(runs.second, RowSpan{});
  return runs;
}

}  // namespace platform::anim::detail
