// JPEG through libjpeg-turbo. An error is no picture; a warning (corrupt or
// missing entropy data, a file cut short) is not, and the decoder shows what
// it could read, as viewers do. Grey, YCbCr/RGB and CMYK/YCCK pictures;
// Adobe's CMYK is stored inverted.
#include <cstdio>  // jpeglib.h needs FILE
#include <jpeglib.h>

#include <csetjmp>

#include "platform/picture/checked_size.h"
#include "platform/picture/decoders.h"

namespace platform::picture::detail {
namespace {

// A progressive file may hold any number of scans, each a pass over the
// whole picture; real files have a dozen or so.
constexpr int kMaxScans = 100;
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
  if (reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > kMaxScans) Fail(info, "JPEG: more than 100 scans");
}

// Everything that has to survive a longjmp out of libjpeg lives here.
struct JpegRead {
  ByteView bytes;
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
  jpeg_mem_src(&info, read.bytes.data(), static_cast<unsigned long>(read.bytes.size()));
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
  JpegRead read;
  read.bytes = bytes;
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
