// PNG through libpng. Only RGBA and grey+alpha pictures carry transparency;
// RGB, palette and grey pictures are opaque and their tRNS chunk is ignored,
// unless the caller (the icon decoder) asks for it. 16-bit samples are cut
// to 8 bits. Any libpng error, a truncated file included, is no picture.
//
// libpng is handed only the chunks a picture needs: the critical ones
// (header, palette, image data, end, and any unknown critical chunk, which
// it refuses) and tRNS. Every other chunk, text, compressed text, ICC
// profile and the rest, is left out unread, and so are empty image data
// chunks: libpng would inflate every compressed text chunk, and a small hand
// carrying a few hundred of them would stall the clock for seconds; millions
// of empty chunks would cost it a second. A file of more chunks than any
// writer makes (image data in tiny pieces, or empty chunks by the million)
// is no picture.
#include <png.h>

#include <csetjmp>
#include <cstring>

#include "platform/picture/byte_reader.h"
#include "platform/picture/checked_size.h"
#include "platform/picture/decoders.h"
#include "platform/picture/pieces.h"

namespace platform::picture::detail {
namespace {

constexpr std::size_t kSignatureBytes = 8, kChunkFrameBytes = 12;  // length, type, checksum
constexpr std::size_t kMaxChunks = 100000;

bool IsType(ByteView chunk, const char (&type)[5]) { return std::memcmp(chunk.data() + 4, type, 4) == 0; }

// The signature and the chunks libpng is to see, up to the end of the image
// data (libpng reads no further). Where a chunk's length does not fit the
// file the rest goes as it is, for libpng to refuse.
Outcome<Pieces> NeededChunks(ByteView bytes) {
  Pieces pieces;
  std::size_t at = std::min(kSignatureBytes, bytes.size()), chunks = 0;
  bool inImageData = false;
  pieces.Add(bytes.first(at));
  while (bytes.size() - at >= kChunkFrameBytes) {
    const std::uint32_t length = Be32(bytes, at);
    if (length > bytes.size() - at - kChunkFrameBytes) break;
    const ByteView chunk = bytes.subspan(at, length + kChunkFrameBytes);
    const bool imageData = IsType(chunk, "IDAT"), critical = (chunk[4] & 0x20) == 0;
    if (inImageData && !imageData) break;  // the image data has ended
    if (++chunks > kMaxChunks) return Refused{"PNG: more chunks than any writer makes"};
    inImageData = inImageData || (imageData && length > 0);
    if ((critical && !(imageData && length == 0)) || IsType(chunk, "tRNS")) pieces.Add(chunk);
    at += chunk.size();
  }
  pieces.Add(bytes.subspan(at));
  return pieces;
}

struct MemorySource {
  Pieces pieces;
  const char* reason = "PNG: damaged data";  // what an error means unless we know better
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t length) {
  auto* source = static_cast<MemorySource*>(png_get_io_ptr(png));
  if (source->pieces.Read(out, length) != length) {
    source->reason = "PNG: file ends early";
    png_error(png, "file ends early");
  }
}

[[noreturn]] void OnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void OnWarning(png_structp, png_const_charp) {}

// Everything that has to survive a longjmp out of libpng lives here, outside
// the function that calls setjmp.
struct PngRead {
  MemorySource source;
  bool honourTransparencyChunk = false;
  int width = 0, height = 0;
  bool palette = false;                 // `samples` holds palette indices, one byte each
  std::vector<std::uint8_t> samples;    // otherwise RGBA, four bytes a pixel
  std::vector<png_bytep> rows;
  std::vector<std::uint32_t> colours;   // the palette, when there is one
};

std::vector<std::uint32_t> PaletteColours(png_structp png, png_infop info, bool withAlpha) {
  std::vector<std::uint32_t> colours(256, kOpaqueBlack);  // an index beyond PLTE is black
  png_colorp entries = nullptr;
  int count = 0;
  if (png_get_PLTE(png, info, &entries, &count) == PNG_INFO_PLTE)
    for (int i = 0; i < count && i < 256; ++i) colours[i] = Argb(255, entries[i].red, entries[i].green, entries[i].blue);
  png_bytep alpha = nullptr;
  int alphaCount = 0;
  if (withAlpha && png_get_tRNS(png, info, &alpha, &alphaCount, nullptr) == PNG_INFO_tRNS && alpha != nullptr)
    for (int i = 0; i < alphaCount && i < 256; ++i) colours[i] = (colours[i] & 0x00FFFFFFu) | (std::uint32_t{alpha[i]} << 24);
  return colours;
}

// libpng may longjmp out of any call here; only trivially destructible
// locals, and none of them is used after the jump.
bool ReadPng(png_structp png, png_infop info, PngRead& read) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_read_fn(png, &read.source, ReadFromMemory);
  png_set_user_limits(png, kMaxSide, kMaxSide);
  png_set_chunk_cache_max(png, 256);
  png_set_chunk_malloc_max(png, 4 * 1024 * 1024);
  png_read_info(png, info);

  png_uint_32 width = 0, height = 0;
  int bitDepth = 0, colourType = 0;
  png_get_IHDR(png, info, &width, &height, &bitDepth, &colourType, nullptr, nullptr, nullptr);
  if (!FitsLimits(width, height)) {
    read.source.reason = "PNG: size beyond the picture limits";
    return false;
  }
  read.width = static_cast<int>(width);
  read.height = static_cast<int>(height);
  read.palette = colourType == PNG_COLOR_TYPE_PALETTE;

  if (read.palette) {
    png_set_packing(png);  // one index a byte
    read.colours = PaletteColours(png, info, read.honourTransparencyChunk);
  } else {
    png_set_strip_16(png);
    if (colourType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (read.honourTransparencyChunk && png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (!(colourType & PNG_COLOR_MASK_COLOR)) png_set_gray_to_rgb(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);  // opaque where there is no alpha
  }
  png_set_interlace_handling(png);
  png_read_update_info(png, info);

  const std::size_t bytesPerPixel = read.palette ? 1 : 4;
  const std::size_t rowBytes = static_cast<std::size_t>(width) * bytesPerPixel;
  if (png_get_rowbytes(png, info) != rowBytes) {
    read.source.reason = "PNG: unexpected row layout";
    return false;
  }
  read.samples.resize(rowBytes * height);
  read.rows.resize(height);
  for (png_uint_32 y = 0; y < height; ++y) read.rows[y] = read.samples.data() + y * rowBytes;
  png_read_image(png, read.rows.data());
  return true;
}

struct PngHandles {
  png_structp png = nullptr;
  png_infop info = nullptr;
  ~PngHandles() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

}  // namespace

Decoded DecodePng(ByteView bytes, bool honourTransparencyChunk) {
  PngHandles handles;
  handles.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
  if (!handles.png) return Refused{"PNG: libpng could not start"};
  handles.info = png_create_info_struct(handles.png);
  if (!handles.info) return Refused{"PNG: libpng could not start"};

  auto pieces = NeededChunks(bytes);
  if (!pieces) return Refused{pieces.Why()};
  PngRead read;
  read.source.pieces = std::move(*pieces);
  read.honourTransparencyChunk = honourTransparencyChunk;
  if (!ReadPng(handles.png, handles.info, read)) return Refused{read.source.reason};

  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(read.width) * read.height);
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    if (read.palette) {
      pixels[i] = read.colours[read.samples[i]];
    } else {
      const std::uint8_t* p = &read.samples[i * 4];
      pixels[i] = Argb(p[3], p[0], p[1], p[2]);
    }
  }
  return SingleFrame(read.width, read.height, std::move(pixels));
}

}  // namespace platform::picture::detail
