// Decoded pictures: what the animation box, the window shape and the
// objects draw. Independent of any window system.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/core/text.h"

namespace platform::picture {

// One full canvas: width * height pixels, row after row, each 0xAARRGGBB,
// not premultiplied. A fully transparent pixel has alpha 0 and keeps the RGB
// its source gave it (a GIF's transparent palette entry, for instance), so a
// colour test can still see it; canvas no frame has covered is 0x00FFFFFF.
struct Frame {
  std::vector<std::uint32_t> pixels;
  int delayMs = 0;  // how long this frame stands (GIF delay in ms; 0 if none)
};

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<Frame> frames;  // at least one
};

enum class Format { None, Gif, Png, Bmp, Jpeg, Icon, Cursor, Pcx };

// The format by the first bytes only; fewer than 6 bytes is not a picture.
Format Recognise(ByteView bytes);

// The face (box background, window shape): the first image only; PNG is not
// accepted. Nothing for bytes that are not a picture of an accepted format.
std::optional<Picture> DecodeFace(ByteView bytes);

// An animation object's picture: all GIF frames; PNG accepted.
std::optional<Picture> DecodeObjectPicture(ByteView bytes);

// Far above any skin, far below the machine's memory: a picture beyond these
// is no picture.
inline constexpr int kMaxSide = 8192;
inline constexpr std::int64_t kMaxTotalPixels = 32LL * 1024 * 1024;  // all frames together

}  // namespace platform::picture
