// The device-independent bitmap inside BMP files and Windows icons: an info
// header, maybe colour masks and a palette, then the pixel rows.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/text.h"
#include "platform/picture/picture.h"

namespace platform::picture::detail {

enum class DibUse {
  File,  // a BMP file: opaque, run-length encoding allowed
  Icon,  // an icon image: the height counts the mask too; 32-bit alpha is kept
};

struct Dib {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;  // top row first; pixels skipped by RLE are 0x00FFFFFF
  bool hasAlpha = false;              // an icon's pixels carry an alpha channel
  std::uint64_t end = 0;              // offset just past the colour rows (an icon's mask follows)
};

// Size and depth as the info header at `header` gives them (for an icon,
// the height without the mask); nothing when the header is unusable.
struct DibShape {
  std::int64_t width = 0, height = 0;
  int bits = 0;
};
Outcome<DibShape> PeekDib(ByteView bytes, std::uint64_t header, DibUse use);

// `header` is the offset of the info header in `bytes`. `pixelOffset` is where
// the rows start when the file says so (a BMP file does); otherwise they
// follow the palette.
Outcome<Dib> DecodeDib(ByteView bytes, std::uint64_t header, std::optional<std::uint64_t> pixelOffset, DibUse use);

}  // namespace platform::picture::detail
