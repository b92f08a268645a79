// BMP files: a 14-byte file header ("BM", size, the offset of the pixel
// rows), then a DIB. The pictures are opaque: the alpha byte of a 32-bit
// file is not used, as the system's own drawing does not use it.
#include "platform/picture/byte_reader.h"
#include "platform/picture/decoders.h"
#include "platform/picture/dib.h"

namespace platform::picture::detail {

std::optional<Picture> DecodeBmp(ByteView bytes) {
  const auto fileHeader = Slice(bytes, 0, 14);
  if (!fileHeader || (*fileHeader)[0] != 'B' || (*fileHeader)[1] != 'M') return std::nullopt;
  auto dib = DecodeDib(bytes, 14, Le32(*fileHeader, 10), DibUse::File);
  if (!dib) return std::nullopt;
  return SingleFrame(dib->width, dib->height, std::move(dib->pixels));
}

}  // namespace platform::picture::detail
