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

// The info header sizes this reader knows. The OS/2 2.x header is the
// 40-byte one followed by fields that play no part in the pixels; the V4 and
// V5 headers add the colour masks, then colour space fields.
enum HeaderSize : std::uint32_t { kCoreHeader = 12, kInfoHeader = 40, kOs2Header = 64, kV4Header = 108, kV5Header = 124 };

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
  std::uint32_t size = 0;              // of the info header itself
  std::int64_t width = 0, height = 0;  // height as it stands in the file (rows of colour)
  bool topDown = false;
  int bits = 0;
  std::uint32_t compression = kRgb;
  std::uint64_t paletteEntries = 0;  // entries stored in the file
  int paletteEntryBytes = 4;
  std::uint64_t paletteOffset = 0;
  Channel red, green, blue, alpha;

  std::uint64_t PaletteEnd() const { return paletteOffset + paletteEntries * paletteEntryBytes; }
  bool RunLength() const { return compression == kRle8 || compression == kRle4; }
};

bool ValidBits(int bits) { return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32; }

// Size, depth, compression and palette count from the info header at `at`.
Outcome<Header> ReadSizeFields(ByteView bytes, std::uint64_t at) {
  const auto sizeField = Slice(bytes, at, 4);
  if (!sizeField) return Refused{"bitmap: header cut short"};
  Header header;
  header.size = Le32(*sizeField, 0);
  if (header.size != kCoreHeader && header.size != kInfoHeader && header.size != kOs2Header &&
      header.size != kV4Header && header.size != kV5Header)
    return Refused{"bitmap: header of unknown size"};
  const auto h = Slice(bytes, at, header.size == kCoreHeader ? kCoreHeader : kInfoHeader);
  if (!h) return Refused{"bitmap: header cut short"};
  if (header.size == kCoreHeader) {  // no compression, three-byte palette entries
    header.width = Le16(*h, 4);
    header.height = Le16(*h, 6);
    header.bits = Le16(*h, 10);
    header.paletteEntryBytes = 3;
    if (header.bits == 16 || header.bits == 32) return Refused{"bitmap: bit depth the core header cannot have"};
  } else {
    header.width = LeS32(*h, 4);
    header.height = LeS32(*h, 8);
    header.bits = Le16(*h, 14);
    header.compression = Le32(*h, 16);
    header.paletteEntries = Le32(*h, 32);
  }
  if (!ValidBits(header.bits)) return Refused{"bitmap: unsupported bit depth"};
  return header;
}

// The colour masks of direct-colour pixels, and what the compression asks of
// the rows. `afterHeader` moves past masks that follow a 40-byte header.
Outcome<Header> ReadChannels(ByteView bytes, std::uint64_t at, Header header, std::uint64_t& afterHeader,
                             DibUse use) {
  // OS/2 gives 3 and 4 other meanings (Huffman and 24-bit run lengths).
  if (header.size == kOs2Header && header.compression != kRgb && !header.RunLength())
    return Refused{"bitmap: OS/2 compression not supported"};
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
      return header;
    case kRle8:
    case kRle4:
      // Run-length rows run bottom-up only, and icons have none.
      if (header.bits != (header.compression == kRle8 ? 8 : 4) || header.topDown || use == DibUse::Icon)
        return Refused{"bitmap: run lengths of the wrong depth or row order"};
      return header;
    case kBitFields:
    case kAlphaBitFields: {
      if (header.bits != 16 && header.bits != 32) return Refused{"bitmap: bit fields of the wrong depth"};
      const int maskCount = header.compression == kAlphaBitFields ? 4 : 3;
      // The masks follow a 40-byte header and are part of the larger ones.
      const bool follow = header.size == kInfoHeader;
      const auto masks = follow ? Slice(bytes, afterHeader, maskCount * 4) : Slice(bytes, at + kInfoHeader, 16);
      if (!masks) return Refused{"bitmap: colour masks cut short"};
      if (follow) afterHeader += maskCount * 4;
      header.red = Channel(Le32(*masks, 0));
      header.green = Channel(Le32(*masks, 4));
      header.blue = Channel(Le32(*masks, 8));
      if (use == DibUse::Icon && (!follow || maskCount == 4)) header.alpha = Channel(Le32(*masks, 12));
      return header;
    }
    default: return Refused{"bitmap: unknown compression"};
  }
}

Outcome<Header> ReadHeader(ByteView bytes, std::uint64_t at, DibUse use) {
  auto fields = ReadSizeFields(bytes, at);
  if (!fields) return fields;
  Header header = *fields;
  if (header.height < 0) {
    if (use == DibUse::Icon) return Refused{"bitmap: icon rows top-down"};
    header.topDown = true;
    header.height = -header.height;
  }
  std::uint64_t afterHeader = at + header.size;
  auto withChannels = ReadChannels(bytes, at, header, afterHeader, use);
  if (!withChannels) return withChannels;
  header = *withChannels;
  if (header.bits <= 8 && header.paletteEntries == 0) header.paletteEntries = std::uint64_t{1} << header.bits;
  header.paletteOffset = afterHeader;
  return header;
}

// Where the pixel rows start. A file's offset may point into its own
// palette, a writer's mistake seen in the wild (the offset leaves the
// palette out): when the rows fit after the whole palette they are taken
// from there. A palette that really is shorter than the header counts is
// used as far as it goes, but not when the rows leave no room for any of it:
// every pixel would be black.
Outcome<std::uint64_t> RowStart(ByteView bytes, const Header& header, std::optional<std::uint64_t> pixelOffset,
                                std::uint64_t rowBytes) {
  const std::uint64_t paletteEnd = header.PaletteEnd();  // at most 2^32 entries of 4 bytes: no overflow
  if (!pixelOffset) {
    if (paletteEnd > bytes.size()) return Refused{"bitmap: palette cut short"};
    return paletteEnd;
  }
  const std::uint64_t start = *pixelOffset;
  if (start > bytes.size()) return Refused{"bitmap: pixel offset past the end"};
  if (start < header.paletteOffset) return Refused{"bitmap: pixel offset inside the headers"};
  if (header.bits > 8 || start >= paletteEnd) return start;
  const bool rowsFitAfterPalette = header.RunLength() ? paletteEnd < bytes.size()
                                                      : paletteEnd <= bytes.size() && rowBytes <= bytes.size() - paletteEnd;
  if (rowsFitAfterPalette) return paletteEnd;
  if (start - header.paletteOffset < static_cast<std::uint64_t>(header.paletteEntryBytes))
    return Refused{"bitmap: no palette before the pixel rows"};
  return start;
}

// The palette, of the entries the header counts that lie before `end`;
// indices beyond them read as opaque black.
std::vector<std::uint32_t> ReadPalette(ByteView bytes, const Header& header, std::uint64_t end) {
  std::vector<std::uint32_t> colours;
  if (header.bits > 8) return colours;
  const std::uint64_t room = end > header.paletteOffset ? (end - header.paletteOffset) / header.paletteEntryBytes : 0;
  const std::uint64_t used = std::min<std::uint64_t>({header.paletteEntries, std::uint64_t{1} << header.bits, room});
  const ByteView table = *Slice(bytes, header.paletteOffset, used * header.paletteEntryBytes);  // end <= size
  colours.assign(std::size_t{1} << header.bits, kOpaqueBlack);
  for (std::size_t i = 0; i < used; ++i) {
    const std::size_t p = i * header.paletteEntryBytes;
    colours[i] = Argb(255, table[p + 2], table[p + 1], table[p]);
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
bool ReadRows(ByteView bytes, std::uint64_t start, std::size_t rowBytes, const Header& header,
              const std::vector<std::uint32_t>& palette, Dib& dib) {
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
// that pass the right edge are cut there; the image ends at the end-of-bitmap
// escape, past the last row, where the data runs out, or after more codes
// than could ever be needed to draw it (every code but a move draws at least
// one pixel or ends a row): a small picture carrying megabytes of codes
// past its edge costs no more than a few of its own.
void ReadRunLengths(ByteView data, const Header& header, const std::vector<std::uint32_t>& palette, Dib& dib) {
  const bool fourBits = header.compression == kRle4;
  std::int64_t x = 0, y = 0;  // y counts rows from the bottom
  // Draws the first of `count` pixels that still land in the row and moves
  // past all of them; `index(i)` is the palette index of the i-th.
  auto draw = [&](unsigned count, auto index) {
    const std::int64_t visible = std::clamp<std::int64_t>(dib.width - x, 0, count);
    std::uint32_t* row = dib.pixels.data() + static_cast<std::size_t>((dib.height - 1 - y) * dib.width);
    for (std::int64_t i = 0; i < visible; ++i) row[x + i] = palette[index(static_cast<unsigned>(i))];
    x += count;
  };
  const std::uint64_t codeLimit = 2 * dib.pixels.size() + 2 * static_cast<std::uint64_t>(dib.height) + 65536;
  std::size_t p = 0;
  for (std::uint64_t codes = 0; p + 1 < data.size() && y < dib.height && codes < codeLimit; ++codes) {
    const unsigned count = data[p], value = data[p + 1];
    p += 2;
    if (count > 0) {  // a run of one value (RLE4: two alternating indices)
      draw(count, [&](unsigned i) { return fourBits ? (i % 2 ? value & 15 : value >> 4) : value; });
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
      const std::uint8_t* literal = data.data() + p;
      draw(value, [&](unsigned i) {
        const unsigned byte = literal[fourBits ? i / 2 : i];
        return fourBits ? (i % 2 ? byte & 15 : byte >> 4) : byte;
      });
      p += bytesUsed + (bytesUsed % 2);
    }
  }
}

}  // namespace

Outcome<DibShape> PeekDib(ByteView bytes, std::uint64_t at, DibUse use) {
  const auto header = ReadHeader(bytes, at, use);
  if (!header) return Refused{header.Why()};
  return DibShape{header->width, use == DibUse::Icon ? header->height / 2 : header->height, header->bits};
}

Outcome<Dib> DecodeDib(ByteView bytes, std::uint64_t at, std::optional<std::uint64_t> pixelOffset, DibUse use) {
  const auto header = ReadHeader(bytes, at, use);
  if (!header) return Refused{header.Why()};
  Dib dib;
  const std::int64_t rows = use == DibUse::Icon ? header->height / 2 : header->height;
  if (!FitsLimits(header->width, rows)) return Refused{"bitmap: size beyond the picture limits"};
  dib.width = static_cast<int>(header->width);
  dib.height = static_cast<int>(rows);
  dib.hasAlpha = header->alpha.mask != 0;
  // Width and height are within the picture limits, so this cannot overflow.
  const std::size_t rowBytes = static_cast<std::size_t>(*PaddedRowBytes(dib.width, header->bits, 4));
  const auto start = RowStart(bytes, *header, pixelOffset, std::uint64_t{rowBytes} * dib.height);
  if (!start) return Refused{start.Why()};
  const auto palette = ReadPalette(bytes, *header, *start);

  dib.pixels.assign(static_cast<std::size_t>(dib.width) * dib.height, kUncovered);
  if (header->RunLength()) {
    ReadRunLengths(Tail(bytes, *start), *header, palette, dib);
    dib.end = bytes.size();
  } else if (!ReadRows(bytes, *start, rowBytes, *header, palette, dib)) {
    return Refused{"bitmap: pixel rows cut short"};
  }
  return dib;
}

}  // namespace platform::picture::detail
