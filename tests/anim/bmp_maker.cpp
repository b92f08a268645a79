/*
 * Builds a 24-bit BMP in memory: a 54-byte header, written field by field, then the pixel rows,
 * with each colour asked from the caller's function.
 */
#include "bmp_maker.h"

namespace anim_test {

namespace {

// Lowest byte first: 0x1234 in two bytes goes out as 34 12. Bytes beyond the count are dropped,
// which strips the unused top byte of a colour.
void Put(std::vector<std::uint8_t>& out, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

}  // namespace

std::vector<std::uint8_t> MakeBmp(int width, int height, const std::function<std::uint32_t(int, int)>& rgb) {
  // Rows fill whole groups of four bytes: width 3 needs 9, and (9 + 3) & ~3 = 12, so three zeros
  // follow.
  const std::uint32_t stride = (static_cast<std::uint32_t>(width) * 3 + 3) & ~3u;
  const std::uint32_t dataSize = stride * static_cast<std::uint32_t>(height);
  std::vector<std::uint8_t> out;
  out.reserve(54 + dataSize);
  out.push_back('B');
  out.push_back('M');
  Put(out, 54 + dataSize, 4);
  Put(out, 0, 4);
  Put(out, 54, 4);   // where the pixels start
  Put(out, 40, 4);   // BITMAPINFOHEADER
  Put(out, static_cast<std::uint32_t>(width), 4);
  Put(out, static_cast<std::uint32_t>(height), 4);  // positive: bottom row first
  Put(out, 1, 2);
  Put(out, 24, 2);
  Put(out, 0, 4);  // no compression
  Put(out, dataSize, 4);
  Put(out, 2835, 4);
  Put(out, 2835, 4);
  Put(out, 0, 4);
  Put(out, 0, 4);
  for (int y = height - 1; y >= 0; --y) {
    for (int x = 0; x < width; ++x) Put(out, rgb(x, y), 3);  // blue, green, red
    for (std::uint32_t pad = static_cast<std::uint32_t>(width) * 3; pad < stride; ++pad) out.push_back(0);
  }
  return out;
}

}  // namespace anim_test
