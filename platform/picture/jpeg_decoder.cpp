// JPEG through libjpeg-turbo. An error is no picture; a warning (corrupt or
// missing entropy data, a file cut short) is not, and the decoder shows what
// it could read, as viewers do. Grey, YCbCr/RGB and CMYK/YCCK pictures;
// Adobe's CMYK is stored inverted.
//
// libjpeg is handed the file without the marker segments no picture needs
// (comments and the application segments other than JFIF's and Adobe's):
// it reads every marker one call at a time, and 64 MiB of the smallest
// comments would cost it a third of a second. A file of more marker
// segments than any picture has (comments or tables by the ten thousand) is
// no picture.
#include <cstdio>  // jpeglib.h needs FILE
#include <jpeglib.h>
#include <jerror.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>

#include "platform/picture/checked_size.h"
#include "platform/picture/decoders.h"
#include "platform/picture/pieces.h"

namespace platform::picture::detail {
namespace {

// A progressive file may hold any number of scans, each a pass over the
// whole picture; real files have about ten. A small picture may have up to
// 100 (a few milliseconds in all); a larger one as many as make 24 million
// pixels' worth of passes, but never fewer than 20, twice what real files
// have: no file costs more than about twice a real one of its size.
constexpr int kMaxScans = 100, kMinScanLimit = 20;
constexpr std::uint64_t kScanPixels = 24'000'000;

int ScanLimit(const jpeg_decompress_struct& info) {
  const std::uint64_t pixels = std::max<std::uint64_t>(1, std::uint64_t{info.image_width} * info.image_height);
  return static_cast<int>(std::clamp<std::uint64_t>(kScanPixels / pixels, kMinScanLimit, kMaxScans));
}
constexpr long kMaxLibraryMemory = 512L * 1024 * 1024;

struct ErrorHandler {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
  const char* reason;  // why the jump was taken: libjpeg's own static message, or ours
};

[[noreturn]] void Fail(j_common_ptr info, const char* reason) {
  auto* handler = reinterpret_cast<ErrorHandler*>(info->err);
  handler->reason = reason;
  std::longjmp(handler->jump, 1);
}

[[noreturn]] void OnError(j_common_ptr info) {
  const jpeg_error_mgr& manager = *info->err;
  const int code = manager.msg_code;
  const bool known = code > 0 && code <= manager.last_jpeg_message && manager.jpeg_message_table != nullptr;
  Fail(info, known ? manager.jpeg_message_table[code] : "JPEG: libjpeg error");
}
void OnMessage(j_common_ptr, int) {}

void OnProgress(j_common_ptr info) {
  const auto& decompress = *reinterpret_cast<j_decompress_ptr>(info);
  if (decompress.input_scan_number > ScanLimit(decompress)) Fail(info, "JPEG: more scans than a picture of its size needs");
}

constexpr std::size_t kMaxSegments = 65536;
constexpr std::uint8_t kMarker = 0xFF, kStartOfScan = 0xDA, kEndOfImage = 0xD9, kComment = 0xFE;
constexpr std::uint8_t kJfifSegment = 0xE0, kAdobeSegment = 0xEE, kLastApplicationSegment = 0xEF;

bool Standalone(std::uint8_t marker) { return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD9); }
bool Needed(std::uint8_t marker) {
  const bool application = marker >= kJfifSegment && marker <= kLastApplicationSegment;
  return marker != kComment && (!application || marker == kJfifSegment || marker == kAdobeSegment);
}

// Where the entropy-coded data from `at` ends: at the next marker that is
// neither a stuffed zero, a restart marker nor a fill byte.
std::size_t EndOfScanData(ByteView bytes, std::size_t at) {
  for (;;) {
    const void* found = std::memchr(bytes.data() + at, kMarker, bytes.size() - at);
    if (found == nullptr) return bytes.size();
    at = static_cast<std::size_t>(static_cast<const std::uint8_t*>(found) - bytes.data());
    if (at + 1 >= bytes.size()) return bytes.size();
    const std::uint8_t next = bytes[at + 1];
    if (next != 0 && next != kMarker && !(next >= 0xD0 && next <= 0xD7)) return at;
    at += 1;
  }
}

// The file as libjpeg is to see it: the start of image, then the marker
// segments a picture needs and the scans' data. Where the file stops making
// sense (a byte that is not a marker, a segment cut short, the end of image)
// the rest goes as it is, for libjpeg to deal with.
Outcome<Pieces> NeededSegments(ByteView bytes) {
  Pieces pieces;
  std::size_t at = std::min<std::size_t>(2, bytes.size()), segments = 0;
  pieces.Add(bytes.first(at));
  while (at + 4 <= bytes.size() && bytes[at] == kMarker) {
    std::size_t m = at + 1;
    while (m < bytes.size() && bytes[m] == kMarker) ++m;  // fill bytes
    if (m + 2 >= bytes.size() || Standalone(bytes[m])) break;
    const std::uint8_t marker = bytes[m];
    const std::size_t end = m + 1 + (std::size_t{bytes[m + 1]} << 8 | bytes[m + 2]);
    if (end > bytes.size()) break;
    if (++segments > kMaxSegments) return Refused{"JPEG: more marker segments than any picture has"};
    if (Needed(marker)) pieces.Add(bytes.subspan(at, end - at));
    at = end;
    if (marker == kStartOfScan) {
      const std::size_t dataEnd = EndOfScanData(bytes, at);
      pieces.Add(bytes.subspan(at, dataEnd - at));
      at = dataEnd;
    }
  }
  pieces.Add(bytes.subspan(at));
  return pieces;
}

// libjpeg's source of bytes: the pieces one after another, then an end of
// image marker (with a warning) once they are used up, as for a file cut
// short.
struct PieceSource {
  jpeg_source_mgr manager;  // first, so that libjpeg's pointer is ours
  Pieces* pieces;
};

void InitSource(j_decompress_ptr) {}
void TermSource(j_decompress_ptr) {}

const JOCTET kEnd[] = {kMarker, kEndOfImage};

boolean FillInput(j_decompress_ptr info) {
  auto* source = reinterpret_cast<PieceSource*>(info->src);
  const ByteView piece = source->pieces->NextPiece();
  if (piece.empty()) {
    WARNMS(info, JWRN_JPEG_EOF);
    source->manager.next_input_byte = kEnd;
    source->manager.bytes_in_buffer = sizeof kEnd;
  } else {
    source->manager.next_input_byte = piece.data();
    source->manager.bytes_in_buffer = piece.size();
  }
  return TRUE;
}

void SkipInput(j_decompress_ptr info, long count) {
  jpeg_source_mgr& source = *info->src;
  if (count <= 0) return;
  while (static_cast<std::size_t>(count) > source.bytes_in_buffer) {
    count -= static_cast<long>(source.bytes_in_buffer);
    FillInput(info);
    if (source.next_input_byte == kEnd) return;  // nothing left to skip past
  }
  source.next_input_byte += count;
  source.bytes_in_buffer -= static_cast<std::size_t>(count);
}

// Everything that has to survive a longjmp out of libjpeg lives here.
struct JpegRead {
  Pieces pieces;
  PieceSource source{};
  int width = 0, height = 0, components = 0;
  J_COLOR_SPACE space = JCS_UNKNOWN;
  bool invertedCmyk = false;
  std::vector<JSAMPLE> samples;
  const char* reason = "";
};

// libjpeg may longjmp out of any call here; only trivially destructible
// locals, and none of them is used after the jump.
// False with `read.reason` set when there is no picture.
bool ReadJpeg(jpeg_decompress_struct& info, ErrorHandler& errors, jpeg_progress_mgr& progress, JpegRead& read) {
  info.err = jpeg_std_error(&errors.manager);
  errors.manager.error_exit = OnError;
  errors.manager.emit_message = OnMessage;
  if (setjmp(errors.jump)) {
    read.reason = errors.reason;
    return false;
  }
  jpeg_create_decompress(&info);
  info.mem->max_memory_to_use = kMaxLibraryMemory;
  progress.progress_monitor = OnProgress;
  info.progress = &progress;
  read.source.manager = {nullptr, 0, InitSource, FillInput, SkipInput, jpeg_resync_to_restart, TermSource};
  read.source.pieces = &read.pieces;
  info.src = &read.source.manager;
  if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) {
    read.reason = "JPEG: no image in the file";
    return false;
  }
  if (!FitsLimits(info.image_width, info.image_height)) {
    read.reason = "JPEG: size beyond the picture limits";
    return false;
  }

  switch (info.jpeg_color_space) {
    case JCS_GRAYSCALE: info.out_color_space = JCS_GRAYSCALE; break;
    case JCS_CMYK:
    case JCS_YCCK: info.out_color_space = JCS_CMYK; break;
    default: info.out_color_space = JCS_RGB; break;
  }
  read.invertedCmyk = info.saw_Adobe_marker;
  jpeg_start_decompress(&info);
  const int expected = info.out_color_space == JCS_GRAYSCALE ? 1 : info.out_color_space == JCS_CMYK ? 4 : 3;
  if (info.output_components != expected || info.output_width != info.image_width ||
      info.output_height != info.image_height) {
    read.reason = "JPEG: unexpected output layout";
    return false;
  }
  read.width = static_cast<int>(info.output_width);
  read.height = static_cast<int>(info.output_height);
  read.components = expected;
  read.space = info.out_color_space;

  const std::size_t rowSamples = static_cast<std::size_t>(read.width) * expected;
  read.samples.resize(rowSamples * read.height);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = read.samples.data() + rowSamples * info.output_scanline;
    if (jpeg_read_scanlines(&info, &row, 1) != 1) {
      read.reason = "JPEG: rows missing";
      return false;
    }
  }
  return true;
}

std::uint32_t CmykToArgb(const JSAMPLE* p, bool inverted) {
  auto channel = [&](JSAMPLE ink, JSAMPLE black) -> std::uint32_t {
    const unsigned keep = inverted ? ink : 255 - ink, keepBlack = inverted ? black : 255 - black;
    return (keep * keepBlack + 127) / 255;
  };
  return Argb(255, channel(p[0], p[3]), channel(p[1], p[3]), channel(p[2], p[3]));
}

}  // namespace

Decoded DecodeJpeg(ByteView bytes) {
  jpeg_decompress_struct info{};
  ErrorHandler errors{};
  jpeg_progress_mgr progress{};
  auto pieces = NeededSegments(bytes);
  if (!pieces) return Refused{pieces.Why()};
  JpegRead read;
  read.pieces = std::move(*pieces);
  const bool ok = ReadJpeg(info, errors, progress, read);
  jpeg_destroy_decompress(&info);
  if (!ok) return Refused{read.reason};

  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(read.width) * read.height);
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    const JSAMPLE* p = &read.samples[i * read.components];
    if (read.space == JCS_GRAYSCALE) pixels[i] = Argb(255, p[0], p[0], p[0]);
    else if (read.space == JCS_CMYK) pixels[i] = CmykToArgb(p, read.invertedCmyk);
    else pixels[i] = Argb(255, p[0], p[1], p[2]);
  }
  return SingleFrame(read.width, read.height, std::move(pixels));
}

}  // namespace platform::picture::detail
