#include "face_gif.h"

#include <gif_lib.h>

namespace clockscreen {

using x11test::Image;
using x11test::Pixel;

std::optional<Image> DecodeGifFirstImage(const std::filesystem::path& path) {
  int error = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
  if (!gif) return std::nullopt;
  std::optional<Image> result;
  if (DGifSlurp(gif) == GIF_OK && gif->ImageCount > 0 && gif->SWidth > 0 && gif->SHeight > 0) {
    const SavedImage& first = gif->SavedImages[0];
    const GifImageDesc& desc = first.ImageDesc;
    const ColorMapObject* palette = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
    Image image(gif->SWidth, gif->SHeight);
    for (int y = 0; y < image.Height(); ++y) {
      for (int x = 0; x < image.Width(); ++x) image.Set(x, y, Pixel{255, 255, 255, 255});
    }
    if (palette) {
      // DGifSlurp has already put interlaced rows in their places.
      for (int y = 0; y < desc.Height; ++y) {
        for (int x = 0; x < desc.Width; ++x) {
          const int index = first.RasterBits[y * desc.Width + x];
          if (index >= palette->ColorCount) continue;
          const GifColorType c = palette->Colors[index];
          image.Set(desc.Left + x, desc.Top + y, Pixel{c.Red, c.Green, c.Blue, 255});
        }
      }
      result = std::move(image);
    }
  }
  DGifCloseFile(gif, &error);
  return result;
}

}  // namespace clockscreen
