// Which format a file is, by its first bytes only, and the two entry points.
#include <algorithm>

#include "platform/picture/byte_reader.h"
#include "platform/picture/decoders.h"

namespace platform::picture {
namespace {

bool StartsWith(ByteView bytes, std::initializer_list<std::uint8_t> prefix) {
  return bytes.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes.begin());
}

// Reads the first four bytes unchecked, so it relies on Recognise having turned away input under 6
// bytes. 0A 05 01 08 passes (version 5, 8 bits); version 4 passes with 8 bits but not with 1.
bool IsPcxHeader(ByteView b) {
  const std::uint8_t version = b[1], encoding = b[2], bitsPerPixel = b[3];
  if (b[0] != 0x0A || encoding != 1) return false;
  return (version <= 5 && bitsPerPixel == 8) || ((version == 3 || version == 5) && bitsPerPixel == 1);
}

}  // namespace

Format Recognise(ByteView bytes) {
  if (bytes.size() < 6) return Format::None;
  if (StartsWith(bytes, {'G', 'I', 'F', '8', '7', 'a'}) || StartsWith(bytes, {'G', 'I', 'F', '8', '9', 'a'}))
    return Format::Gif;
  // All eight signature bytes must match, so a file cut to 6 or 7 of them ends as None.
  if (StartsWith(bytes, {137, 80, 78, 71, 13, 10, 26, 10})) return Format::Png;
  if (StartsWith(bytes, {'B', 'M'})) return Format::Bmp;
  if (StartsWith(bytes, {0xFF, 0xD8})) return Format::Jpeg;
  // Little-endian words: 00 00 01 00 02 00 reads as reserved 0, type 1, count 2, an icon. With a
  // count of 0 the same bytes are no format.
  const std::uint16_t reserved = detail::Le16(bytes, 0), type = detail::Le16(bytes, 2),
                      count = detail::Le16(bytes, 4);
  if (reserved == 0 && type == 1 && count >= 1) return Format::Icon;
  if (reserved == 0 && type == 2 && count >= 1) return Format::Cursor;
  if (IsPcxHeader(bytes)) return Format::Pcx;
  return Format::None;
}

namespace {

// Everything but GIF and PNG decodes the same for a face and for an object.
Decoded DecodeStill(Format format, ByteView bytes) {
  // Both callers deal with Gif and Png first, so what reaches the default from them is None.
  switch (format) {
    case Format::Bmp: return detail::DecodeBmp(bytes);
    case Format::Jpeg: return detail::DecodeJpeg(bytes);
    case Format::Icon:
    case Format::Cursor: return detail::DecodeIcon(bytes);
    case Format::Pcx: return detail::DecodePcx(bytes);
    default: return Refused{"not a picture of a known format"};
  }
}

}  // namespace

Decoded DecodeFace(ByteView bytes) {
  const Format format = Recognise(bytes);
  if (format == Format::Gif) return detail::DecodeGif(bytes, detail::GifFrames::FirstOnly);
  if (format == Format::Png) return Refused{"PNG: not taken for a face or a window shape"};
  return DecodeStill(format, bytes);
}

Decoded DecodeObjectPicture(ByteView bytes) {
  const Format format = Recognise(bytes);
  if (format == Format::Gif) return detail::DecodeGif(bytes, detail::GifFrames::All);
  if (format == Format::Png) return detail::DecodePng(bytes);
  return DecodeStill(format, bytes);
}

namespace detail {
// Takes over the pixels without checking them: the caller must pass width * height of them. The
// one frame pushed here keeps the rule that a Picture has at least one.
Picture SingleFrame(int width, int height, std::vector<std::uint32_t> pixels) {
  Picture picture{width, height, {}};
  picture.frames.push_back(Frame{std::move(pixels), 0});
  return picture;
}
}  // namespace detail

}  // namespace platform::picture
