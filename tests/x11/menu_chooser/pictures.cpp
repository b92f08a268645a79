/*
 * Supplies the pictures that tests compare with the screen, and the comparisons themselves.
 * ReadGif loads a GIF's first image, CountMismatches and SameImage compare loosely or exactly, and
 * MakeBmp builds a bitmap file in memory from a colour function.
 */
#include "pictures.h"

#include "gif_reader.h"

namespace menu_chooser {

using x11test::Image;
using x11test::Pixel;

std::optional<Image> ReadGif(const std::filesystem::path& path) {
  std::optional<x11test::GifFirstImage> gif = x11test::ReadGifFirstImage(path);
  if (!gif) return std::nullopt;
  Image image = gif->pixels;
  for (int y = 0; y < image.Height(); ++y) {
    for (int x = 0; x < image.Width(); ++x)
      if (gif->Keyed(x, y)) image.Set(x, y, Pixel{});
  }
  return image;
}

std::string MakeBmp(int width, int height, const std::function<std::uint32_t(int, int)>& rgbAt) {
  // BMP rows are padded to a multiple of 4 bytes: a width of 5 needs 15 bytes and takes 16.
  const int stride = (width * 3 + 3) / 4 * 4;
  const std::uint32_t pixelBytes = static_cast<std::uint32_t>(stride) * height;
  std::string bmp;
  auto put16 = [&](std::uint32_t v) {
    bmp.push_back(static_cast<char>(v & 0xFF));
    bmp.push_back(static_cast<char>((v >> 8) & 0xFF));
  };
  auto put32 = [&](std::uint32_t v) {
    put16(v & 0xFFFF);
    put16(v >> 16);
  };
  bmp += "BM";
  // The pixels follow 14 bytes of file header and 40 of info header; a 5 by 2 picture has 32 pixel
  // bytes and a file size of 86.
  put32(54 + pixelBytes);
  put32(0);
  put32(54);  // where the pixels start
  put32(40);  // BITMAPINFOHEADER
  put32(static_cast<std::uint32_t>(width));
  put32(static_cast<std::uint32_t>(height));  // positive: bottom row first
  put16(1);
  put16(24);
  put32(0);  // no compression
  put32(pixelBytes);
  put32(2835);
  put32(2835);
  put32(0);
  put32(0);
  for (int y = height - 1; y >= 0; --y) {
    std::string row(static_cast<size_t>(stride), '\0');
    for (int x = 0; x < width; ++x) {
      const std::uint32_t rgb = rgbAt(x, y);
      // Stored blue, green, red: 0x112233 becomes the bytes 33 22 11.
      row[x * 3] = static_cast<char>(rgb & 0xFF);
      row[x * 3 + 1] = static_cast<char>((rgb >> 8) & 0xFF);
      row[x * 3 + 2] = static_cast<char>((rgb >> 16) & 0xFF);
    }
    bmp += row;
  }
  return bmp;
}

bool IsWhiteOrClear(const Pixel& p) { return p.a == 0 || (p.r == 255 && p.g == 255 && p.b == 255); }

// The picture sets the area, so whatever the shot holds beyond it is ignored, and pixels with
// alpha 0 match anything.
int CountMismatches(const Image& shot, const Image& picture, const std::function<bool(int, int)>& counts) {
  int wrong = 0;
  for (int y = 0; y < picture.Height(); ++y) {
    for (int x = 0; x < picture.Width(); ++x) {
      const Pixel expected = picture.At(x, y);
      if (expected.a == 0 || !counts(x, y)) continue;
      wrong += shot.At(x, y) != expected;
    }
  }
  return wrong;
}

bool SameImage(const Image& a, const Image& b) {
  // The sizes are compared too, since 2 by 6 and 3 by 4 pixels give equally many bytes.
  return a.Width() == b.Width() && a.Height() == b.Height() && a.Rgba() == b.Rgba();
}

}  // namespace menu_chooser
