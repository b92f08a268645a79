// Which pixels of an object's picture can ever be seen in its box. A picture
// turns about its centre, and that centre stands still in the box, so a
// source pixel lands at the same distance from it at every angle: only the
// pixels whose distance lies between the nearest and the farthest pixel of
// the box can ever be drawn (a ring, or a disc when the centre lies inside
// the box). A hand far larger than its box keeps and turns just those.
#pragma once
#include <cstdint>

#include "platform/anim/raster.h"

namespace platform::anim::detail {

// Where an object draws a picture it is given: the top-left corner of the
// drawn picture, the angle that picture is turned by (0 when it does not
// follow its angle) and the box's size.
struct Placement {
  std::int64_t left = 0, top = 0;
  int degrees = 0;
  int boxWidth = 0, boxHeight = 0;
};

// Distances from the picture's centre, in the picture's own pixels (a pixel
// (x, y) stands at its middle, x + 0.5, y + 0.5).
struct Ring {
  double centreX = 0, centreY = 0;
  double inner = 0, outer = -1;  // outer < 0: nothing can be seen
};

// The ring of a width x height picture placed as `placement` says, widened
// by what the bilinear sampling of a turned picture reaches beside a point.
Ring RingOf(const Placement& placement, int width, int height);

// The pixels of row y of a picture `width` wide that lie in the ring: at most
// two runs, left to right, cut to the row; an empty run has right <= left.
struct RowRuns {
  RowSpan first, second;
};
RowRuns RunsInRing(const Ring& ring, std::int64_t y, int width);

}  // namespace platform::anim::detail
