// PCX, the kinds that are recognised and in use: 8 bits in one plane with
// the 256-colour palette at the end of the file (after a 0x0C byte), 8 bits
// in three planes (24-bit colour), and 1 bit in one to four planes of
// version 3 or 5. Version 3 carries no palette: one plane is black and
// white, more planes use the standard 16 EGA colours. Version 5 takes those
// colours from the 16-entry palette in its header, except where the writer
// left it empty (all the colours a picture of one plane needs alike, or a
// palette all zero), when the standard colours stand in: otherwise the
// whole picture would be one colour. The run-length data must cover every
// row; a run may go on into the next row, as some writers do.
#include <algorithm>
#include <array>

#include "platform/picture/byte_reader.h"
#include "platform/picture/checked_size.h"
#include "platform/picture/decoders.h"

namespace platform::picture::detail {
namespace {

constexpr std::size_t kHeaderBytes = 128;
constexpr std::size_t kPaletteBytes = 768;
constexpr std::size_t kHeaderPaletteAt = 16, kHeaderPaletteEntries = 16;

constexpr std::array<std::uint32_t, 16> kEgaColours = {
    0xFF000000, 0xFF0000AA, 0xFF00AA00, 0xFF00AAAA, 0xFFAA0000, 0xFFAA00AA, 0xFFAA5500, 0xFFAAAAAA,
    0xFF555555, 0xFF5555FF, 0xFF55FF55, 0xFF55FFFF, 0xFFFF5555, 0xFFFF55FF, 0xFFFFFF55, 0xFFFFFFFF};

// Empty runs (a count of zero) draw nothing; a few are harmless, but
// megabytes of them are damage, not a picture.
constexpr std::size_t kMaxEmptyRuns = 65536;

// Reads the run-length data one scan line (all planes) at a time.
class RunLengthReader {
 public:
  explicit RunLengthReader(ByteView data) : data_(data) {}

  // Fills `line`; nothing, or the reason the data cannot fill it.
  const char* ReadLine(std::vector<std::uint8_t>& line) {
    std::size_t filled = 0;
    while (filled < line.size()) {
      if (runLeft_ > 0) {
        const std::size_t n = std::min(runLeft_, line.size() - filled);
        std::fill_n(line.begin() + static_cast<std::ptrdiff_t>(filled), n, runValue_);
        filled += n;
        runLeft_ -= n;
        continue;
      }
      if (position_ >= data_.size()) return kEndsEarly;
      const std::uint8_t byte = data_[position_++];
      if (byte < 0xC0) {
        line[filled++] = byte;
      } else {
        if (position_ >= data_.size()) return kEndsEarly;
        runLeft_ = byte & 0x3F;
        runValue_ = data_[position_++];
        if (runLeft_ == 0 && ++emptyRuns_ > kMaxEmptyRuns) return "PCX: run-length data of empty runs";
      }
    }
    return nullptr;
  }

 private:
  static constexpr const char* kEndsEarly = "PCX: run-length data ends early";
  ByteView data_;
  std::size_t position_ = 0;
  std::size_t runLeft_ = 0, emptyRuns_ = 0;
  std::uint8_t runValue_ = 0;
};

// The colours of 1-bit planes: the header's palette in version 5, unless it
// is empty; black and white for one plane, the EGA colours for more.
std::array<std::uint32_t, 256> BitPlaneColours(ByteView header, int version, int planes) {
  std::array<std::uint32_t, 256> colours{};
  colours.fill(kOpaqueBlack);
  if (version == 5) {
    for (std::size_t i = 0; i < kHeaderPaletteEntries; ++i) {
      const std::size_t p = kHeaderPaletteAt + i * 3;
      colours[i] = Argb(255, header[p], header[p + 1], header[p + 2]);
    }
    const std::size_t used = std::size_t{1} << planes;
    const bool allAlike = std::all_of(colours.begin(), colours.begin() + used, [&](std::uint32_t c) { return c == colours[0]; });
    const bool allZero = std::all_of(colours.begin(), colours.begin() + kHeaderPaletteEntries,
                                     [](std::uint32_t c) { return c == kOpaqueBlack; });
    if (!(planes == 1 ? allAlike : allZero)) return colours;
    colours.fill(kOpaqueBlack);
  }
  if (planes == 1) colours[1] = 0xFFFFFFFF;
  else std::copy(kEgaColours.begin(), kEgaColours.end(), colours.begin());
  return colours;
}

}  // namespace

Decoded DecodePcx(ByteView bytes) {
  const auto header = Slice(bytes, 0, kHeaderBytes);
  if (!header || (*header)[0] != 0x0A || (*header)[2] != 1) return Refused{"PCX: header cut short or not run-length"};
  const int version = (*header)[1], bits = (*header)[3], planes = (*header)[65];
  const std::int64_t width = std::int64_t{Le16(*header, 8)} - Le16(*header, 4) + 1;
  const std::int64_t height = std::int64_t{Le16(*header, 10)} - Le16(*header, 6) + 1;
  const std::size_t bytesPerLine = Le16(*header, 66);

  const bool paletted = bits == 8 && planes == 1 && version <= 5;
  const bool trueColour = bits == 8 && planes == 3 && version <= 5;
  const bool bitPlanes = bits == 1 && planes >= 1 && planes <= 4 && (version == 3 || version == 5);
  if (!(paletted || trueColour || bitPlanes)) return Refused{"PCX: unsupported kind (version, bits, planes)"};
  if (!FitsLimits(width, height)) return Refused{"PCX: size beyond the picture limits"};
  if (bytesPerLine < *PaddedRowBytes(width, bits, 1)) return Refused{"PCX: lines shorter than the width"};

  std::array<std::uint32_t, 256> colours{};
  ByteView data = Tail(bytes, kHeaderBytes);
  if (paletted) {
    if (bytes.size() < kHeaderBytes + 1 + kPaletteBytes || bytes[bytes.size() - kPaletteBytes - 1] != 0x0C)
      return Refused{"PCX: no 256-colour palette at the end"};
    const ByteView table = bytes.last(kPaletteBytes);
    for (std::size_t i = 0; i < 256; ++i) colours[i] = Argb(255, table[i * 3], table[i * 3 + 1], table[i * 3 + 2]);
    data = data.first(data.size() - kPaletteBytes - 1);
  } else if (bitPlanes) {
    colours = BitPlaneColours(*header, version, planes);
  }

  const std::size_t w = static_cast<std::size_t>(width), h = static_cast<std::size_t>(height);
  std::vector<std::uint32_t> pixels(w * h);
  std::vector<std::uint8_t> line(bytesPerLine * static_cast<std::size_t>(planes));
  RunLengthReader reader(data);
  for (std::size_t y = 0; y < h; ++y) {
    if (const char* damage = reader.ReadLine(line)) return Refused{damage};
    std::uint32_t* out = pixels.data() + y * w;
    for (std::size_t x = 0; x < w; ++x) {
      if (paletted) {
        out[x] = colours[line[x]];
      } else if (trueColour) {
        out[x] = Argb(255, line[x], line[bytesPerLine + x], line[2 * bytesPerLine + x]);
      } else {
        unsigned index = 0;
        for (int plane = 0; plane < planes; ++plane)
          index |= ((line[plane * bytesPerLine + x / 8] >> (7 - x % 8)) & 1u) << plane;
        out[x] = colours[index];
      }
    }
  }
  return SingleFrame(static_cast<int>(width), static_cast<int>(height), std::move(pixels));
}

}  // namespace platform::picture::detail
