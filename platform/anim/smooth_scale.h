// Smooth resizing of premultiplied pixels: area averaging when shrinking
// (every source pixel counts), bilinear when growing; the same size is a
// plain copy.
#pragma once
#include "platform/anim/raster.h"

namespace platform::anim::detail {

Raster SmoothScale(const Raster& src, int width, int height);

}  // namespace platform::anim::detail
