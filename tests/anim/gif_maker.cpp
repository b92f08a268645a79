/*
 * Encodes frames of pixels into a GIF held in a byte vector. A first pass over all frames gathers
 * their colours into one map for the whole file; a second writes the frames through giflib, whose
 * output callback appends to the vector.
 */
#include "gif_maker.h"

#include <gif_lib.h>

#include <algorithm>
#include <map>
#include <stdexcept>

namespace anim_test {

namespace {

// giflib takes any count other than the requested length as a failed write.
int WriteToVector(GifFileType* gif, const GifByteType* data, int length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(gif->UserData);
  out->insert(out->end(), data, data + length);
  return length;
}

void Check(int result, const char* what) {
  if (result != GIF_OK) throw std::runtime_error(what);
}

}  // namespace

std::vector<std::uint8_t> MakeGif(int width, int height, const std::vector<TestFrame>& frames) {
  std::map<std::uint32_t, int> index;
  for (const auto& f : frames)
    for (std::uint32_t p : f.rgb) index.emplace(p, 0);
  int next = 0;
  // Indices follow the sorted colours, so kClear, larger than any 0x00RRGGBB, gets the last one.
  for (auto& [colour, i] : index) i = next++;
  // giflib accepts only powers of two as map sizes: five colours make a map of 8, its last three
  // entries black.
  int mapSize = 2;
  while (mapSize < next) mapSize *= 2;
  if (next > 256) throw std::runtime_error("too many colours");
  std::vector<GifColorType> colours(mapSize, GifColorType{0, 0, 0});
  int clearIndex = -1;
  for (const auto& [colour, i] : index) {
    const std::uint32_t rgb = colour == kClear ? kClearRgb : colour;
    if (colour == kClear) clearIndex = i;
    colours[i] = GifColorType{GifByteType(rgb >> 16), GifByteType(rgb >> 8), GifByteType(rgb)};
  }

  std::vector<std::uint8_t> out;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, WriteToVector, &error);
  if (gif == nullptr) throw std::runtime_error("EGifOpen");
  EGifSetGifVersion(gif, true);
  ColorMapObject* map = GifMakeMapObject(mapSize, colours.data());
  Check(EGifPutScreenDesc(gif, width, height, 8, 0, map), "screen");
  for (const auto& f : frames) {
    GraphicsControlBlock gcb{};
    // Each frame stays in place, so a clear pixel in the next one shows what was there before.
    gcb.DisposalMode = DISPOSE_DO_NOT;
    // Whole hundredths only: 100 ms is stored as 10, 15 ms as 1.
    gcb.DelayTime = f.delayMs / 10;
    gcb.TransparentColor = clearIndex >= 0 ? clearIndex : NO_TRANSPARENT_COLOR;
    GifByteType ext[4];
    const auto len = EGifGCBToExtension(&gcb, ext);
    Check(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(len), ext), "gcb");
    Check(EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr), "image");
    std::vector<GifPixelType> line(width);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) line[x] = GifPixelType(index.at(f.rgb[y * width + x]));
      Check(EGifPutLine(gif, line.data(), width), "line");
    }
  }
  // The screen descriptor keeps its own copy of the map, so this one can go.
  GifFreeMapObject(map);
  // Closing writes the trailer byte; the vector is a complete GIF only after it.
  Check(EGifCloseFile(gif, &error), "close");
  return out;
}

std::vector<std::uint32_t> Filled(int width, int height, std::uint32_t ground, int left, int top, int right,
                                  int bottom, std::uint32_t colour) {
  std::vector<std::uint32_t> px(static_cast<std::size_t>(width) * height, ground);
  for (int y = std::max(0, top); y < std::min(height, bottom); ++y)
    for (int x = std::max(0, left); x < std::min(width, right); ++x) px[y * width + x] = colour;
  return px;
}

}  // namespace anim_test
