// The skin's pictures read the way a person would check them: with giflib
// itself, independent of the program's own decoder.
#pragma once
#include <filesystem>
#include <optional>

#include "screenshot.h"

namespace clockscreen {

// The first image of a GIF file on its logical screen, each pixel opaque in
// its palette colour (the GIF's transparent index counts by its colour too);
// screen not covered by the image is white. Nothing when giflib cannot read
// the file.
std::optional<x11test::Image> DecodeGifFirstImage(const std::filesystem::path& path);

}  // namespace clockscreen
