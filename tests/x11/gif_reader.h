// GIF pictures read by giflib itself, independent of the program's decoder:
// what a scenario compares the screen with.
#pragma once
#include <filesystem>
#include <optional>
#include <vector>

#include "screenshot.h"

namespace x11test {

struct GifFirstImage {
  // The logical screen: the first image's pixels opaque in their palette
  // colour (the transparent index's colour too), the rest transparent.
  Image pixels;
  // Per pixel (rows top to bottom): of the GIF's transparent index.
  std::vector<bool> keyed;
  bool Keyed(int x, int y) const { return keyed[static_cast<size_t>(y) * pixels.Width() + x]; }
};

// Nothing when giflib cannot read the file, or it has no image, no screen
// size or no palette.
std::optional<GifFirstImage> ReadGifFirstImage(const std::filesystem::path& path);

}  // namespace x11test
