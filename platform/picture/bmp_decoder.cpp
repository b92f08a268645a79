// BMP files: a 14-byte file header ("BM", size, the offset of the pixel
// rows), then a DIB. The pictures are opaque: a 32-bit file's fourth byte is
// too often left as zero or garbage by writers to be taken as alpha, so it is
// not used.
#include "platform/picture/byte_reader.h"
#include "platform/picture/decoders.h"
#include "platform/picture/dib.h"

namespace platform::picture::detail {

Decoded DecodeBmp(ByteView bytes) {
  const auto fileHeader = Slice(bytes, 0, 14);
  if (!fileHeader || (*fileHeader)[0] != 'B' || (*fileHeader)[1] != 'M') return Refused{"BMP: no file header"};
  auto dib = DecodeDib(bytes, 14, Le32(*fileHeader, 10), DibUse::File);
  if (!dib) return Refused{dib.Why()};
  return SingleFrame(dib->width, dib->height, std::move(dib->pixels));
}

}  // namespace platform::picture::detail
