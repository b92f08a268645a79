/*
 * Reads a GIF's first image and turns pixels with alpha 0 into opaque white, leaving the others as
 * read; a failed read gives nothing.
 */
#include "face_gif.h"

#include "gif_reader.h"

namespace clockscreen {

using x11test::Image;
using x11test::Pixel;

std::optional<Image> DecodeGifFirstImage(const std::filesystem::path& path) {
  std::optional<x11test::GifFirstImage> gif = x11test::ReadGifFirstImage(path);
  if (!gif) return std::nullopt;
  Image image = gif->pixels;
  for (int y = 0; y < image.Height(); ++y) {
    for (int x = 0; x < image.Width(); ++x)
      if (image.At(x, y).a == 0) image.Set(x, y, Pixel{255, 255, 255, 255});
  }
  return image;
}

}  // namespace clockscreen
