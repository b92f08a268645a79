// The box's background: its colour with the face picture drawn over it as
// the draw mode says (0 top-left, 1 stretched, 2 centred, 3 tiled).
#pragma once
#include <cstdint>
#include <vector>

#include "platform/anim/animation_box.h"

namespace platform::anim::detail {

// Opaque 0xFFRRGGBB pixels, width * height. Bytes that are no face picture
// give the colour alone.
std::vector<std::uint32_t> MakeBackground(int width, int height, Colour backColor, PictureDrawMode drawMode,
                                          ByteView faceBytes);

}  // namespace platform::anim::detail
