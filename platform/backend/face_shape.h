// The outline a face picture gives its window: the row runs of the pixels
// that are not the transparent colour. No window system here; each backend
// turns the runs into its own region.
#pragma once
#include <optional>
#include <vector>

#include "platform/anim/animation_box.h"
#include "platform/core/text.h"

namespace platform::backend {

// Nothing for bytes that are no face picture. The runs are one pixel high,
// left to right and top to bottom, inside maxWidth x maxHeight. Alpha plays
// no part: a pixel counts by its colour alone. `transparent` is 0x00BBGGRR,
// omitted: white.
std::optional<std::vector<anim::Rect>> FaceShapeRuns(ByteView picture, std::optional<anim::Colour> transparent,
                                                     int maxWidth, int maxHeight);

}  // namespace platform::backend
