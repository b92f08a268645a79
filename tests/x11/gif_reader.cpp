/*
 * Decodes a GIF with giflib and lays its first image onto a canvas of the logical screen's size,
 * noting for each pixel whether it had the transparent index.
 */
#include "gif_reader.h"

#include <gif_lib.h>

#include <memory>

namespace x11test {

std::optional<GifFirstImage> ReadGifFirstImage(const std::filesystem::path& path) {
  int error = 0;
  GifFileType* raw = DGifOpenFileName(path.c_str(), &error);
  if (!raw) return std::nullopt;
  // The deleter closes the file on every return below; the result holds its own pixels.
  auto close = [](GifFileType* gif) { DGifCloseFile(gif, nullptr); };
  std::unique_ptr<GifFileType, decltype(close)> gif(raw, close);
  // giflib puts the rows of an interlaced image in their display order.
  if (DGifSlurp(gif.get()) != GIF_OK || gif->ImageCount < 1 || gif->SWidth <= 0 || gif->SHeight <= 0)
    return std::nullopt;
  const SavedImage& frame = gif->SavedImages[0];
  // An image's own palette takes precedence over the file's global one.
  const ColorMapObject* colours = frame.ImageDesc.ColorMap ? frame.ImageDesc.ColorMap : gif->SColorMap;
  if (!colours) return std::nullopt;
  GraphicsControlBlock control{};
  // This value is -1, which equals no palette index, so without a transparent colour nothing is
  // keyed.
  control.TransparentColor = NO_TRANSPARENT_COLOR;
  DGifSavedExtensionToGCB(gif.get(), 0, &control);

  GifFirstImage result{Image(gif->SWidth, gif->SHeight),
                       std::vector<bool>(static_cast<size_t>(gif->SWidth) * gif->SHeight, false)};
  const GifImageDesc& d = frame.ImageDesc;
  for (int y = 0; y < d.Height; ++y) {
    for (int x = 0; x < d.Width; ++x) {
      const int index = frame.RasterBits[static_cast<size_t>(y) * d.Width + x];
      const int sx = d.Left + x, sy = d.Top + y;
      // Indexes beyond the palette and pixels right of or below the screen are skipped and stay
      // transparent.
      if (index >= colours->ColorCount || sx >= gif->SWidth || sy >= gif->SHeight) continue;
      const GifColorType& c = colours->Colors[index];
      result.pixels.Set(sx, sy, Pixel{c.Red, c.Green, c.Blue, 255});
      if (index == control.TransparentColor) result.keyed[static_cast<size_t>(sy) * gif->SWidth + sx] = true;
    }
  }
  return result;
}

}  // namespace x11test
