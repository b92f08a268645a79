// Windows icons and cursors: a directory of images, each a DIB with an AND
// mask or an embedded PNG. The best image is taken (the largest, then the
// deepest), judged by the images' own headers, not by the directory's
// claims, and drawn on white: where the mask is set the screen shows white
// XOR the colour (white for the usual black, inverted for the rare
// inverting pixels), and alpha is blended over white. An image is read from
// where its entry points to as far as its own header says it goes: writers
// get the entry's byte count wrong (smaller than the image's header, even),
// while the data itself is sound. A directory entry that points outside the
// file, or an image header that is unusable or beyond the limits, makes the
// whole file no picture.
#include <algorithm>

#include "platform/picture/byte_reader.h"
#include "platform/picture/checked_size.h"
#include "platform/picture/decoders.h"
#include "platform/picture/dib.h"

namespace platform::picture::detail {
namespace {

constexpr std::uint8_t kPngSignature[] = {137, 80, 78, 71, 13, 10, 26, 10};

bool IsPng(ByteView image) {
  return image.size() >= 8 && std::equal(std::begin(kPngSignature), std::end(kPngSignature), image.begin());
}

struct Candidate {
  ByteView image;
  std::int64_t pixels = 0;
  int bits = 0;
};

// Size and depth from the PNG header chunk or the DIB info header; nothing
// for an image that claims more than the picture limits.
Outcome<Candidate> Examine(ByteView image) {
  if (IsPng(image)) {
    const auto ihdr = Slice(image, 8, 18);
    if (!ihdr) return Refused{"icon: PNG image cut short"};
    const std::int64_t width = Be32(*ihdr, 8), height = Be32(*ihdr, 12);
    if (!FitsLimits(width, height)) return Refused{"icon: PNG image beyond the picture limits"};
    const int depth = (*ihdr)[16], colourType = (*ihdr)[17];
    const int channels = colourType == 2 ? 3 : colourType == 4 ? 2 : colourType == 6 ? 4 : 1;
    return Candidate{image, width * height, depth * channels};
  }
  const auto shape = PeekDib(image, 0, DibUse::Icon);
  if (!shape) return Refused{shape.Why()};
  if (!FitsLimits(shape->width, shape->height)) return Refused{"icon: image beyond the picture limits"};
  return Candidate{image, shape->width * shape->height, shape->bits};
}

Decoded DecodeIconPng(ByteView image) {
  auto picture = DecodePng(image, /*honourTransparencyChunk=*/true);
  if (!picture) return picture;
  for (std::uint32_t& pixel : picture->frames[0].pixels) pixel = OverWhite(pixel);
  return picture;
}

Decoded DecodeIconDib(ByteView image) {
  auto dib = DecodeDib(image, 0, std::nullopt, DibUse::Icon);
  if (!dib) return Refused{dib.Why()};
  const std::size_t width = static_cast<std::size_t>(dib->width), height = static_cast<std::size_t>(dib->height);
  // An alpha channel that is not all zero takes the place of the mask.
  const bool useAlpha = dib->hasAlpha && std::any_of(dib->pixels.begin(), dib->pixels.end(),
                                                     [](std::uint32_t p) { return (p >> 24) != 0; });
  if (useAlpha) {
    for (std::uint32_t& pixel : dib->pixels) pixel = OverWhite(pixel);
    return SingleFrame(dib->width, dib->height, std::move(dib->pixels));
  }
  // The mask rows, bottom-up, one bit a pixel; a mask cut off counts as clear.
  const std::size_t maskRow = static_cast<std::size_t>(*PaddedRowBytes(dib->width, 1, 4));
  const auto mask = Slice(image, dib->end, std::uint64_t{maskRow} * height);
  for (std::size_t y = 0; y < height; ++y) {
    for (std::size_t x = 0; x < width; ++x) {
      std::uint32_t& pixel = dib->pixels[y * width + x];
      const bool set = mask && (((*mask)[(height - 1 - y) * maskRow + x / 8] >> (7 - x % 8)) & 1);
      pixel = 0xFF000000 | ((pixel & 0x00FFFFFF) ^ (set ? 0x00FFFFFF : 0));
    }
  }
  return SingleFrame(dib->width, dib->height, std::move(dib->pixels));
}

}  // namespace

Decoded DecodeIcon(ByteView bytes) {
  const auto head = Slice(bytes, 0, 6);
  if (!head) return Refused{"icon: header cut short"};
  const std::size_t count = Le16(*head, 4);
  const auto directory = Slice(bytes, 6, std::uint64_t{count} * 16);
  if (!directory || count == 0) return Refused{"icon: directory empty or cut short"};

  std::optional<Candidate> best;
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint64_t offset = Le32(*directory, i * 16 + 12);
    if (offset >= bytes.size()) return Refused{"icon: directory entry points outside the file"};
    const auto candidate = Examine(Tail(bytes, offset));
    if (!candidate) return Refused{candidate.Why()};
    if (!best || candidate->pixels > best->pixels || (candidate->pixels == best->pixels && candidate->bits > best->bits))
      best = candidate;
  }
  return IsPng(best->image) ? DecodeIconPng(best->image) : DecodeIconDib(best->image);
}

}  // namespace platform::picture::detail
