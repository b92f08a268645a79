/*
 * Decodes the picture and scans the first frame row by row, collecting each stretch of pixels that
 * differ from the key colour. No picture gives nothing, while a picture wholly in the key colour
 * gives an empty list.
 */
#include "platform/backend/face_shape.h"

#include <algorithm>

#include "platform/picture/picture.h"

namespace platform::backend {

std::optional<std::vector<anim::Rect>> FaceShapeRuns(ByteView bytes, std::optional<anim::Colour> transparent,
                                                     int maxWidth, int maxHeight) {
  if (bytes.empty()) return std::nullopt;
  std::optional<picture::Picture> face = picture::DecodeFace(bytes);
  if (!face) return std::nullopt;
  anim::Colour key = transparent.value_or(0xFFFFFF);
  // Swaps red and blue to match the pixels' order: 0x0000FF becomes 0xFF0000.
  auto keyRgb = static_cast<std::uint32_t>(((key & 0xFF) << 16) | (key & 0xFF00) | ((key >> 16) & 0xFF));
  const std::vector<std::uint32_t>& px = face->frames.front().pixels;
  std::vector<anim::Rect> runs;
  int rows = std::min(face->height, maxHeight);
  int cols = std::min(face->width, maxWidth);
  for (int y = 0; y < rows; ++y) {
    // Rows are stepped by the full picture width, even when cols is smaller.
    const std::uint32_t* row = px.data() + static_cast<size_t>(y) * face->width;
    for (int x = 0; x < cols;) {
      if ((row[x] & 0xFFFFFF) == keyRgb) {
        ++x;
        continue;
      }
      int start = x;
      while (x < cols && (row[x] & 0xFFFFFF) != keyRgb) ++x;
      // The right edge is exclusive: pixels 3 and 4 give left 3, right 5.
      runs.push_back(anim::Rect{start, y, x, y + 1});
    }
  }
  return runs;
}

}  // namespace platform::backend
