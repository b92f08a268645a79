// Pictures the scenario tests compare the screen with: the program's own
// GIF files read independently of the program's decoder, and faces drawn by
// the test itself.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "screenshot.h"

namespace menu_chooser {

// The first image of a GIF file as RGBA; pixels of the file's transparent
// colour get alpha 0. Nothing when the file cannot be read as a GIF.
std::optional<x11test::Image> ReadGif(const std::filesystem::path& path);

// A 24-bit Windows bitmap (a format the clock takes for a face) whose pixel
// (x, y) is rgbAt(x, y), as 0xRRGGBB.
std::string MakeBmp(int width, int height, const std::function<std::uint32_t(int, int)>& rgbAt);

// True where the picture has a pixel of the clock's transparent colour
// (white), or a transparent one: the parts of a skin picture that are cut
// away or not drawn.
bool IsWhiteOrClear(const x11test::Pixel& p);

// The pixels at which `shot` differs from `picture` among those of `picture`
// for which `counts(x, y)` holds and that are opaque.
int CountMismatches(const x11test::Image& shot, const x11test::Image& picture,
                    const std::function<bool(int, int)>& counts);

bool SameImage(const x11test::Image& a, const x11test::Image& b);

}  // namespace menu_chooser
