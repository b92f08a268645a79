/*
 * Compresses rows supplied by a callback into a JPEG held in memory, one scanline at a time
 * through a single reused row buffer.
 */
#include "jpeg_maker.h"

#include <cstddef>
#include <cstdio>  // jpeglib.h needs FILE and size_t first
#include <cstdlib>

#include <jpeglib.h>

namespace test_support {

std::vector<std::uint8_t> MakeJpeg(unsigned width, unsigned height,
                                   const std::function<void(unsigned y, std::uint8_t* row)>& fillRow,
                                   bool progressive) {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // libjpeg allocates the output itself and sets buffer and size; both are final only after
  // jpeg_finish_compress.
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = width;
  info.image_height = height;
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  // The defaults depend on in_color_space, so that is set first; quality and progression then
  // adjust them.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 90, TRUE);
  if (progressive) jpeg_simple_progression(&info);
  jpeg_start_compress(&info, TRUE);
  std::vector<JSAMPLE> row(static_cast<std::size_t>(width) * 3);
  while (info.next_scanline < height) {
    fillRow(info.next_scanline, row.data());
    JSAMPROW rows[] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  std::vector<std::uint8_t> out(buffer, buffer + size);
  jpeg_destroy_compress(&info);
  // Destroying the compressor does not release the output buffer, so it is freed here, after the
  // copy.
  std::free(buffer);
  return out;
}

}  // namespace test_support
