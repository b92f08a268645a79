// Decoding of DIB headers and rows: 1, 4, 8, 16, 24 and 32 bits a pixel,
// RLE4 and RLE8, bit fields, bottom-up and top-down rows. Header fields are
// checked against each other and against the bytes actually there.
#include <algorithm>
#include <bit>

#include "platform/picture/byte_reader.h"
#include "platform/picture/checked_size.h"
#include "platform/picture/decoders.h"
#include "platform/picture/dib.h"

namespace platform::picture::detail {
namespace {

enum Compression : std::uint32_t { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kAlphaBitFields = 6 };

// One colour channel held in a bit mask of a 16- or 32-bit pixel.
struct Channel {
  std::uint32_t mask = 0;
  int shift = 0;
  std::uint64_t maximum = 0;

  explicit Channel(std::uint32_t m = 0) : mask(m) {
    if (mask != 0) {
      shift = std::countr_zero(mask);
      maximum = mask >> shift;
    }
  }
  std::uint32_t Read(std::uint32_t value, std::uint32_t absent = 0) const {
    if (mask == 0) return absent;
    const std::uint64_t v = (value & mask) >> shift;
    return static_cast<std::uint32_t>((v * 255 + maximum / 2) / maximum);
  }
};

struct Header {
  std::int64_t width = 0, height = 0;  // height as it stands in the file (rows of colour)
  bool topDown = false;
  int bits = 0;
  std::uint32_t compression = kRgb;
  std::uint64_t paletteEntries = 0;  // entries stored in the file
  int paletteEntryBytes = 4;
  std::uint64_t paletteOffset = 0;
  Channel red, green, blue, alpha;
};

bool ValidBits(int bits) { return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32; }

std::optional<Header> ReadHeader(ByteView bytes, std::uint64_t at, DibUse use) {
  const auto sizeField = Slice(bytes, at, 4);
  if (!sizeField) return std::nullopt;
  const std::uint32_t size = Le32(*sizeField, 0);
  const auto h = Slice(bytes, at, size == 12 ? 12 : 40);
  if (!h) return std::nullopt;
  Header header;
  if (size == 12) {  // the old core header: no compression, three-byte palette entries
    header.width = Le16(*h, 4);
    header.height = Le16(*h, 6);
    header.bits = Le16(*h, 10);
    header.paletteEntryBytes = 3;
    if (header.bits == 16 || header.bits == 32) return std::nullopt;
  } else if (size == 40 || size == 108 || size == 124) {
    header.width = LeS32(*h, 4);
    header.height = LeS32(*h, 8);
    header.bits = Le16(*h, 14);
    header.compression = Le32(*h, 16);
    header.paletteEntries = Le32(*h, 32);
  } else {
    return std::nullopt;
  }
  if (!ValidBits(header.bits)) return std::nullopt;
  if (header.height < 0) {
    if (use == DibUse::Icon) return std::nullopt;  // icon rows run bottom-up only
    header.topDown = true;
    header.height = -header.height;
  }
  std::uint64_t afterHeader = at + size;

  switch (header.compression) {
    case kRgb:
      if (header.bits == 16) {  // five bits each of red, green and blue
        header.red = Channel(0x7C00);
        header.green = Channel(0x03E0);
        header.blue = Channel(0x001F);
      } else if (header.bits >= 24) {
        header.red = Channel(0xFF0000);
        header.green = Channel(0xFF00);
        header.blue = Channel(0xFF);
        if (header.bits == 32 && use == DibUse::Icon) header.alpha = Channel(0xFF000000);
      }
      break;
    case kRle8:
    case kRle4:
      // Run-length rows run bottom-up only, and icons have none.
      if (header.bits != (header.compression == kRle8 ? 8 : 4) || header.topDown || use == DibUse::Icon)
        return std::nullopt;
      break;
    case kBitFields:
    case kAlphaBitFields: {
      if (header.bits != 16 && header.bits != 32) return std::nullopt;
      const int maskCount = header.compression == kAlphaBitFields ? 4 : 3;
      // The masks follow a 40-byte header and are part of the larger ones.
      const auto masks = size == 40 ? Slice(bytes, afterHeader, maskCount * 4) : Slice(bytes, at + 40, 16);
      if (!masks) return std::nullopt;
      if (size == 40) afterHeader += maskCount * 4;
      header.red = Channel(Le32(*masks, 0));
      header.green = Channel(Le32(*masks, 4));
      header.blue = Channel(Le32(*masks, 8));
      if (use == DibUse::Icon && (size != 40 || maskCount == 4)) header.alpha = Channel(Le32(*masks, 12));
      break;
    }
    default: return std::nullopt;
  }

  if (header.bits <= 8) {
    const std::uint64_t full = std::uint64_t{1} << header.bits;
    if (header.paletteEntries == 0) header.paletteEntries = full;
  }
  header.paletteOffset = afterHeader;
  return header;
}

// The palette, of the entries the header counts that lie before `end`;
// indices beyond them read as opaque black.
std::optional<std::vector<std::uint32_t>> ReadPalette(ByteView bytes, const Header& header, std::uint64_t end) {
  std::vector<std::uint32_t> colours;
  if (header.bits > 8) return colours;
  const std::uint64_t room = end > header.paletteOffset ? (end - header.paletteOffset) / header.paletteEntryBytes : 0;
  const std::uint64_t used = std::min<std::uint64_t>({header.paletteEntries, std::uint64_t{1} << header.bits, room});
  const auto table = Slice(bytes, header.paletteOffset, used * header.paletteEntryBytes);
  if (!table) return std::nullopt;
  colours.assign(std::size_t{1} << header.bits, kOpaqueBlack);
  for (std::size_t i = 0; i < used; ++i) {
    const std::size_t p = i * header.paletteEntryBytes;
    colours[i] = Argb(255, (*table)[p + 2], (*table)[p + 1], (*table)[p]);
  }
  return colours;
}

class RowReader {
 public:
  RowReader(const Header& header, const std::vector<std::uint32_t>& palette) : h_(header), palette_(palette) {}

  std::uint32_t Pixel(ByteView row, std::size_t i) const {
    switch (h_.bits) {
      case 1: return palette_[(row[i / 8] >> (7 - i % 8)) & 1];
      case 4: return palette_[(row[i / 2] >> (i % 2 ? 0 : 4)) & 15];
      case 8: return palette_[row[i]];
      case 16: return FromMasks(Le16(row, i * 2));
      case 24: return Argb(255, row[i * 3 + 2], row[i * 3 + 1], row[i * 3]);
      default: return FromMasks(Le32(row, i * 4));
    }
  }

 private:
  std::uint32_t FromMasks(std::uint32_t value) const {
    return Argb(h_.alpha.Read(value, 255), h_.red.Read(value), h_.green.Read(value), h_.blue.Read(value));
  }
  const Header& h_;
  const std::vector<std::uint32_t>& palette_;
};

// Uncompressed rows, each padded to four bytes; all of them must be there.
bool ReadRows(ByteView bytes, std::uint64_t start, const Header& header, const std::vector<std::uint32_t>& palette,
              Dib& dib) {
  // Width and height are within the picture limits, so these cannot overflow.
  const std::size_t rowBytes = static_cast<std::size_t>(*PaddedRowBytes(dib.width, header.bits, 4));
  const std::size_t height = static_cast<std::size_t>(dib.height), width = static_cast<std::size_t>(dib.width);
  const auto rows = Slice(bytes, start, std::uint64_t{rowBytes} * height);
  if (!rows) return false;
  const RowReader reader(header, palette);
  for (std::size_t r = 0; r < height; ++r) {
    const ByteView row = rows->subspan(r * rowBytes, rowBytes);
    std::uint32_t* out = dib.pixels.data() + (header.topDown ? r : height - 1 - r) * width;
    for (std::size_t x = 0; x < width; ++x) out[x] = reader.Pixel(row, x);
  }
  dib.end = start + rows->size();
  return true;
}

// RLE4 and RLE8, rows bottom-up. Pixels that runs skip stay uncovered; runs
// that pass the right edge are cut there; the image ends at the
// end-of-bitmap escape, past the last row, or where the data runs out.
void ReadRunLengths(ByteView data, const Header& header, const std::vector<std::uint32_t>& palette, Dib& dib) {
  const bool fourBits = header.compression == kRle4;
  std::int64_t x = 0, y = 0;  // y counts rows from the bottom
  auto put = [&](unsigned index) {
    if (x < dib.width) dib.pixels[static_cast<std::size_t>((dib.height - 1 - y) * dib.width + x)] = palette[index];
    ++x;
  };
  std::size_t p = 0;
  while (p + 1 < data.size() && y < dib.height) {
    const unsigned count = data[p], value = data[p + 1];
    p += 2;
    if (count > 0) {  // a run of one value (RLE4: two alternating indices)
      for (unsigned i = 0; i < count; ++i) put(fourBits ? (i % 2 ? value & 15 : value >> 4) : value);
    } else if (value == 0) {  // end of row
      x = 0;
      ++y;
    } else if (value == 1) {  // end of bitmap
      break;
    } else if (value == 2) {  // move right and up
      if (p + 1 >= data.size()) break;
      x += data[p];
      y += data[p + 1];
      p += 2;
    } else {  // `value` literal indices, padded to an even number of bytes
      const std::size_t bytesUsed = fourBits ? (value + 1) / 2 : value;
      if (bytesUsed > data.size() - p) break;
      for (unsigned i = 0; i < value; ++i) {
        const unsigned byte = data[p + (fourBits ? i / 2 : i)];
        put(fourBits ? (i % 2 ? byte & 15 : byte >> 4) : byte);
      }
      p += bytesUsed + (bytesUsed % 2);
    }
  }
}

}  // namespace

std::optional<DibShape> PeekDib(ByteView bytes, std::uint64_t at, DibUse use) {
  const auto header = ReadHeader(bytes, at, use);
  if (!header) return std::nullopt;
  return DibShape{header->width, use == DibUse::Icon ? header->height / 2 : header->height, header->bits};
}

std::optional<Dib> DecodeDib(ByteView bytes, std::uint64_t at, std::optional<std::uint64_t> pixelOffset, DibUse use) {
  const auto header = ReadHeader(bytes, at, use);
  if (!header) return std::nullopt;
  Dib dib;
  const std::int64_t rows = use == DibUse::Icon ? header->height / 2 : header->height;
  if (!FitsLimits(header->width, rows)) return std::nullopt;
  dib.width = static_cast<int>(header->width);
  dib.height = static_cast<int>(rows);
  dib.hasAlpha = header->alpha.mask != 0;
  // Without an offset from the file the rows follow all the palette entries
  // the header counts (at most 2^32 of 4 bytes: no overflow).
  const std::uint64_t start =
      pixelOffset ? *pixelOffset : header->paletteOffset + header->paletteEntries * header->paletteEntryBytes;
  if (start > bytes.size() || start < header->paletteOffset) return std::nullopt;
  const auto palette = ReadPalette(bytes, *header, start);
  if (!palette) return std::nullopt;

  dib.pixels.assign(static_cast<std::size_t>(dib.width) * dib.height, kUncovered);
  if (header->compression == kRle8 || header->compression == kRle4) {
    ReadRunLengths(Tail(bytes, start), *header, *palette, dib);
    dib.end = bytes.size();
  } else if (!ReadRows(bytes, start, *header, *palette, dib)) {
    return std::nullopt;
  }
  return dib;
}

}  // namespace platform::picture::detail
