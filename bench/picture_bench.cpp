// The decoders against the worst input made for each: files whose picture
// is small but which carry whatever costs a decoder most (text chunks,
// markers, extension blocks, frames, runs), beside plain files of the same
// picture size and format. Every input is built here, in memory.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/picture/picture.h"
#include "tests/support/jpeg_maker.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
namespace picture = platform::picture;

constexpr std::size_t kCarried = 64u << 20;  // what a hostile file carries besides its picture

void Append(Bytes& out, std::initializer_list<std::uint8_t> bytes) { out.insert(out.end(), bytes); }
void Append(Bytes& out, const Bytes& bytes) { out.insert(out.end(), bytes.begin(), bytes.end()); }
void Le16(Bytes& out, unsigned v) { Append(out, {std::uint8_t(v), std::uint8_t(v >> 8)}); }
void Le32(Bytes& out, std::uint32_t v) { Le16(out, v & 0xFFFF), Le16(out, v >> 16); }
void Be32(Bytes& out, std::uint32_t v) {
  Append(out, {std::uint8_t(v >> 24), std::uint8_t(v >> 16), std::uint8_t(v >> 8), std::uint8_t(v)});
}

// ------------------------------------------------------------------ GIF

Bytes GifScreen(unsigned width, unsigned height) {
  Bytes gif = {'G', 'I', 'F', '8', '9', 'a'};
  Le16(gif, width);
  Le16(gif, height);
  Append(gif, {0xF7, 0, 0});  // a 256-entry table
  for (int i = 0; i < 256; ++i) Append(gif, {std::uint8_t(i), std::uint8_t(255 - i), 7});
  return gif;
}

void SubBlocks(Bytes& out, const Bytes& data) {
  for (std::size_t i = 0; i < data.size(); i += 255) {
    const std::size_t n = std::min<std::size_t>(255, data.size() - i);
    out.push_back(std::uint8_t(n));
    out.insert(out.end(), data.begin() + std::ptrdiff_t(i), data.begin() + std::ptrdiff_t(i + n));
  }
  out.push_back(0);
}

// `pixels` values as LZW data of minimum code size 8 in the costliest form
// for a decoder: every code a single pixel (a clear code every 250 codes
// keeps the codes at 9 bits and no string ever longer than one).
Bytes WorstLzw(std::size_t pixels) {
  Bytes packed;
  std::uint64_t bits = 0;
  int count = 0;
  auto emit = [&](unsigned code) {
    bits |= std::uint64_t(code) << count;
    count += 9;
    while (count >= 8) {
      packed.push_back(std::uint8_t(bits));
      bits >>= 8;
      count -= 8;
    }
  };
  for (std::size_t i = 0; i < pixels; ++i) {
    if (i % 250 == 0) emit(256);
    emit(unsigned(i * 7 % 256));
  }
  emit(257);
  if (count) packed.push_back(std::uint8_t(bits));
  Bytes out = {8};
  SubBlocks(out, packed);
  return out;
}

void GifImage(Bytes& gif, unsigned left, unsigned top, unsigned width, unsigned height, const Bytes& data) {
  gif.push_back(',');
  Le16(gif, left);
  Le16(gif, top);
  Le16(gif, width);
  Le16(gif, height);
  gif.push_back(0);
  Append(gif, data);
}

Bytes PlainGif(unsigned width, unsigned height, int frames) {
  Bytes gif = GifScreen(width, height);
  const Bytes data = WorstLzw(std::size_t(width) * height);
  for (int i = 0; i < frames; ++i) GifImage(gif, 0, 0, width, height, data);
  gif.push_back(';');
  return gif;
}

// One real 1 x 1 image, then millions of empty ones (64 MiB).
Bytes GifManyEmptyFrames() {
  Bytes gif = GifScreen(1, 1);
  GifImage(gif, 0, 0, 1, 1, WorstLzw(1));
  while (gif.size() < kCarried) Append(gif, {',', 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0});
  gif.push_back(';');
  return gif;
}

// A 1 x 1 picture behind 64 MiB of comment blocks.
Bytes GifExtensions() {
  Bytes gif = GifScreen(1, 1);
  const Bytes comment(kCarried, 'x');
  Append(gif, {0x21, 0xFE});
  SubBlocks(gif, comment);
  GifImage(gif, 0, 0, 1, 1, WorstLzw(1));
  gif.push_back(';');
  return gif;
}

// A 300 x 300 screen and images four times its width, as many as decoding
// may cost (each pixel a code of its own): the most work a 300 x 300 GIF can
// ask for.
Bytes GifWideImages() {
  Bytes gif = GifScreen(300, 300);
  const Bytes data = WorstLzw(1200 * 300);
  for (int i = 0; i < 100; ++i) GifImage(gif, 0, 0, 1200, 300, data);
  gif.push_back(';');
  return gif;
}

// ------------------------------------------------------------------ PNG

void PngChunk(Bytes& png, const char* kind, const Bytes& data) {
  Be32(png, std::uint32_t(data.size()));
  const std::size_t start = png.size();
  png.insert(png.end(), kind, kind + 4);
  Append(png, data);
  Be32(png, std::uint32_t(crc32(0, png.data() + start, unsigned(png.size() - start))));
}

Bytes Deflate(const Bytes& data) {
  uLongf size = compressBound(uLong(data.size()));
  Bytes out(size);
  compress2(out.data(), &size, data.data(), uLong(data.size()), 9);
  out.resize(size);
  return out;
}

// An RGBA picture, with `carried` written between its header and its data.
Bytes Png(unsigned width, unsigned height, const std::function<void(Bytes&)>& carried = {}) {
  Bytes png = {137, 80, 78, 71, 13, 10, 26, 10};
  Bytes header;
  Be32(header, width);
  Be32(header, height);
  Append(header, {8, 6, 0, 0, 0});
  PngChunk(png, "IHDR", header);
  if (carried) carried(png);
  Bytes rows;
  for (unsigned y = 0; y < height; ++y) {
    rows.push_back(0);
    for (unsigned x = 0; x < width; ++x) Append(rows, {std::uint8_t(x), std::uint8_t(y), std::uint8_t(x ^ y), 255});
  }
  PngChunk(png, "IDAT", Deflate(rows));
  PngChunk(png, "IEND", {});
  return png;
}

// 300 compressed text chunks of 4 MB of zeros each.
Bytes PngCompressedText() {
  Bytes text = {'Z', 0, 0};
  Append(text, Deflate(Bytes(4u << 20, 0)));
  return Png(1, 1, [&](Bytes& png) {
    for (int i = 0; i < 300; ++i) PngChunk(png, "zTXt", text);
  });
}

// 64 MiB of empty private chunks, the most chunks a file of that size holds.
Bytes PngManyChunks() {
  return Png(1, 1, [](Bytes& png) {
    while (png.size() < kCarried) PngChunk(png, "prVt", {});
  });
}

// 64 MiB of empty image data chunks before the real one.
Bytes PngEmptyImageData() {
  return Png(1, 1, [](Bytes& png) {
    while (png.size() < kCarried) PngChunk(png, "IDAT", {});
  });
}

// A 300 x 300 picture whose image data comes in 3-byte chunks: as many
// chunks as a file may have.
Bytes PngImageDataInPieces() {
  const Bytes plain = Png(300, 300);
  // The plain file is signature, IHDR (25 bytes), IDAT, IEND (12 bytes).
  const std::size_t idat = 8 + 25, length = plain.size() - idat - 12 - 12;
  Bytes png(plain.begin(), plain.begin() + std::ptrdiff_t(idat));
  const Bytes data(plain.begin() + std::ptrdiff_t(idat + 8), plain.begin() + std::ptrdiff_t(idat + 8 + length));
  for (std::size_t i = 0; i < data.size(); i += 3)
    PngChunk(png, "IDAT", Bytes(data.begin() + std::ptrdiff_t(i), data.begin() + std::ptrdiff_t(std::min(i + 3, data.size()))));
  PngChunk(png, "IEND", {});
  return png;
}

// ----------------------------------------------------------------- JPEG

Bytes Jpeg(unsigned width, unsigned height, bool progressive) {
  return test_support::MakeJpeg(
      width, height,
      [width](unsigned y, std::uint8_t* row) {
        for (unsigned x = 0; x < width; ++x) {
          row[x * 3] = std::uint8_t(x * 3 + y);
          row[x * 3 + 1] = std::uint8_t(x ^ y);
          row[x * 3 + 2] = std::uint8_t(y * 5);
        }
      },
      progressive);
}

// `carried` inserted just after the start-of-image marker.
Bytes JpegCarrying(const Bytes& plain, const Bytes& carried) {
  Bytes out(plain.begin(), plain.begin() + 2);
  Append(out, carried);
  out.insert(out.end(), plain.begin() + 2, plain.end());
  return out;
}

// 64 MiB of the smallest comment markers (four bytes each).
Bytes JpegTinyMarkers() {
  Bytes markers;
  markers.reserve(kCarried);
  while (markers.size() < kCarried) Append(markers, {0xFF, 0xFE, 0, 2});
  return JpegCarrying(Jpeg(300, 300, false), markers);
}

// 64 MiB of the largest comment markers.
Bytes JpegLargeMarkers() {
  Bytes markers;
  markers.reserve(kCarried + 65536);
  while (markers.size() < kCarried) {
    Append(markers, {0xFF, 0xFE, 0xFF, 0xFF});
    markers.resize(markers.size() + 65533, 'x');
  }
  return JpegCarrying(Jpeg(300, 300, false), markers);
}

// Huffman table definitions (each a full table of 256 codes), all to be
// parsed before the frame: 64 MiB of them, or as many as a file may have.
Bytes JpegTables(std::size_t count) {
  Bytes table = {0xFF, 0xC4};
  const unsigned length = 2 + 1 + 16 + 256;
  Append(table, {std::uint8_t(length >> 8), std::uint8_t(length), 0x11});
  const std::uint8_t counts[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  for (int i = 0; i < 16; ++i) table.push_back(i == 8 ? 255 : i == 9 ? 1 : counts[i]);
  for (int i = 0; i < 256; ++i) table.push_back(std::uint8_t(i));
  Bytes tables;
  tables.reserve(count * table.size());
  for (std::size_t i = 0; i < count; ++i) Append(tables, table);
  return JpegCarrying(Jpeg(300, 300, false), tables);
}

// A progressive picture whose last scan is repeated up to the scan limit.
Bytes JpegManyScans(unsigned width, unsigned height) {
  const Bytes plain = Jpeg(width, height, true);
  std::size_t lastScan = 0, scans = 0;
  for (std::size_t i = 0; i + 1 < plain.size(); ++i)
    if (plain[i] == 0xFF && plain[i + 1] == 0xDA) lastScan = i, ++scans;
  Bytes out(plain.begin(), plain.end() - 2);
  const Bytes scan(plain.begin() + std::ptrdiff_t(lastScan), plain.end() - 2);
  for (std::size_t i = scans; i < 100; ++i) Append(out, scan);
  Append(out, {0xFF, 0xD9});
  return out;
}

// A frame header of 8192 x 4096 over the data of a 16 x 16 picture.
Bytes JpegHugeFrameNoData() {
  Bytes bytes = Jpeg(16, 16, false);
  for (std::size_t i = 0; i + 8 < bytes.size(); ++i) {
    if (bytes[i] == 0xFF && bytes[i + 1] == 0xC0) {
      bytes[i + 5] = 0x10, bytes[i + 6] = 0x00, bytes[i + 7] = 0x20, bytes[i + 8] = 0x00;  // height, width
      break;
    }
  }
  return bytes;
}

// --------------------------------------------------------- BMP, PCX, ICO

Bytes Bmp(int width, int height, int bits, std::uint32_t compression, const Bytes& palette, const Bytes& data) {
  Bytes bmp = {'B', 'M'};
  Le32(bmp, std::uint32_t(14 + 40 + palette.size() + data.size()));
  Le32(bmp, 0);
  Le32(bmp, std::uint32_t(14 + 40 + palette.size()));
  Le32(bmp, 40);
  Le32(bmp, std::uint32_t(width));
  Le32(bmp, std::uint32_t(height));
  Le16(bmp, 1);
  Le16(bmp, unsigned(bits));
  Le32(bmp, compression);
  Le32(bmp, std::uint32_t(data.size()));
  Le32(bmp, 2835), Le32(bmp, 2835), Le32(bmp, 0), Le32(bmp, 0);
  Append(bmp, palette);
  Append(bmp, data);
  return bmp;
}

Bytes Grey256() {
  Bytes palette;
  for (int i = 0; i < 256; ++i) Append(palette, {std::uint8_t(i), std::uint8_t(i), std::uint8_t(i), 0});
  return palette;
}

Bytes PlainBmp(int width, int height) {
  const std::size_t row = (std::size_t(width) * 3 + 3) / 4 * 4;
  return Bmp(width, height, 24, 0, {}, Bytes(row * std::size_t(height), 0x5A));
}

// RLE8, 1 x 1: 64 MiB of the longest runs, all past the right edge.
Bytes BmpRunsPastTheEdge() {
  Bytes runs;
  runs.reserve(kCarried);
  while (runs.size() < kCarried) Append(runs, {255, 7});
  Append(runs, {0, 1});
  return Bmp(1, 1, 8, 1, Grey256(), runs);
}

// RLE8 of the whole-picture size: 8192 x 4096 in single-pixel runs, the
// costliest way to fill it, against the same picture uncompressed.
Bytes BmpSinglePixelRuns(int width, int height) {
  Bytes runs;
  runs.reserve(std::size_t(width) * height * 2 + std::size_t(height) * 2);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) Append(runs, {1, std::uint8_t(x ^ y)});
    Append(runs, {0, 0});
  }
  return Bmp(width, height, 8, 1, Grey256(), runs);
}

Bytes PcxHeader(unsigned width, unsigned height, unsigned bytesPerLine, unsigned planes) {
  Bytes pcx = {0x0A, 5, 1, 8};
  Le16(pcx, 0), Le16(pcx, 0), Le16(pcx, width - 1), Le16(pcx, height - 1), Le16(pcx, 72), Le16(pcx, 72);
  pcx.resize(65, 0);
  pcx.push_back(std::uint8_t(planes));
  Le16(pcx, bytesPerLine);
  Le16(pcx, 1);
  pcx.resize(128, 0);
  return pcx;
}

Bytes PcxPalette() {
  Bytes palette = {0x0C};
  for (int i = 0; i < 256; ++i) Append(palette, {std::uint8_t(i), std::uint8_t(i), std::uint8_t(i)});
  return palette;
}

// 300 x 300, 8 bits: every pixel its own byte (the costliest plain data).
Bytes PlainPcx(unsigned width, unsigned height) {
  Bytes pcx = PcxHeader(width, height, width, 1);
  for (std::size_t i = 0; i < std::size_t(width) * height; ++i) pcx.push_back(std::uint8_t(i % 0xC0));
  Append(pcx, PcxPalette());
  return pcx;
}

// A 1 x 1 picture whose data is 64 MiB of empty runs before its one pixel.
Bytes PcxEmptyRuns() {
  Bytes pcx = PcxHeader(1, 1, 1, 1);
  while (pcx.size() < kCarried) Append(pcx, {0xC0, 0});
  pcx.push_back(9);
  Append(pcx, PcxPalette());
  return pcx;
}

// A 1 x 300 picture with the longest lines a header can claim (65535 bytes,
// three planes), filled by the longest runs.
Bytes PcxLongLines() {
  Bytes pcx = PcxHeader(1, 300, 65535, 3);
  const std::size_t total = std::size_t(65535) * 3 * 300;
  for (std::size_t done = 0; done < total; done += 63) Append(pcx, {0xFF, 9});
  return pcx;
}

// An icon directory of 65535 entries, all the same 1 x 1 image.
Bytes IconManyEntries() {
  Bytes dib;
  Le32(dib, 40), Le32(dib, 1), Le32(dib, 2), Le16(dib, 1), Le16(dib, 24);
  dib.resize(40, 0);
  Append(dib, {1, 2, 3, 0, 0, 0, 0, 0});  // the pixel and its mask row
  Bytes ico = {0, 0, 1, 0, 0xFF, 0xFF};
  const std::uint32_t at = 6 + 16 * 65535;
  for (int i = 0; i < 65535; ++i) {
    Append(ico, {1, 1, 0, 0, 1, 0, 24, 0});
    Le32(ico, std::uint32_t(dib.size()));
    Le32(ico, at);
  }
  Append(ico, dib);
  return ico;
}

// An icon whose one image is a PNG carrying the compressed text chunks.
Bytes IconPngWithText() {
  const Bytes png = PngCompressedText();
  Bytes ico = {0, 0, 1, 0, 1, 0, 1, 1, 0, 0, 1, 0, 32, 0};
  Le32(ico, std::uint32_t(png.size()));
  Le32(ico, 22);
  Append(ico, png);
  return ico;
}

// --------------------------------------------------------------------

struct Input {
  const char* name;
  std::function<Bytes()> make;
  bool face = false;  // DecodeFace rather than DecodeObjectPicture
};

void BM_DecodeWorst(benchmark::State& state, const Input& input) {
  const Bytes bytes = input.make();
  std::int64_t pixels = 0;
  bool decoded = false;
  for (auto _ : state) {
    picture::Decoded p = input.face ? picture::DecodeFace(bytes) : picture::DecodeObjectPicture(bytes);
    decoded = p.has_value();
    pixels = decoded ? std::int64_t(p->width) * p->height * std::int64_t(p->frames.size()) : 0;
    benchmark::DoNotOptimize(p);
  }
  state.counters["file_MiB"] = double(bytes.size()) / (1 << 20);
  state.counters["pixels"] = double(pixels);
  state.counters["decoded"] = decoded ? 1 : 0;
}

void Register() {
  static const std::vector<Input> inputs = {
      {"gif/plain_300x300", [] { return PlainGif(300, 300, 1); }},
      {"gif/plain_300x300_372_frames", [] { return PlainGif(300, 300, 372); }},
      {"gif/plain_8192x4096", [] { return PlainGif(8192, 4096, 1); }},
      {"gif/many_empty_frames_64MiB", GifManyEmptyFrames},
      {"gif/many_empty_frames_64MiB_face", GifManyEmptyFrames, true},
      {"gif/extension_blocks_64MiB", GifExtensions},
      {"gif/images_wider_than_screen", GifWideImages},
      {"gif/images_wider_than_screen_face", GifWideImages, true},
      {"png/plain_300x300", [] { return Png(300, 300); }},
      {"png/plain_4096x4096", [] { return Png(4096, 4096); }},
      {"png/300_ztxt_of_4MB", PngCompressedText},
      {"png/empty_chunks_64MiB", PngManyChunks},
      {"png/empty_image_data_64MiB", PngEmptyImageData},
      {"png/300x300_image_data_in_3_byte_chunks", PngImageDataInPieces},
      {"jpeg/plain_300x300", [] { return Jpeg(300, 300, false); }, true},
      {"jpeg/plain_8192x4096", [] { return Jpeg(8192, 4096, false); }, true},
      {"jpeg/tiny_markers_64MiB", JpegTinyMarkers, true},
      {"jpeg/large_markers_64MiB", JpegLargeMarkers, true},
      {"jpeg/huffman_tables_64MiB", [] { return JpegTables(kCarried / 279); }, true},
      {"jpeg/65000_huffman_tables", [] { return JpegTables(65000); }, true},
      {"jpeg/100_scans_300x300", [] { return JpegManyScans(300, 300); }, true},
      {"jpeg/plain_progressive_8192x4096", [] { return Jpeg(8192, 4096, true); }, true},
      {"jpeg/100_scans_8192x4096", [] { return JpegManyScans(8192, 4096); }, true},
      {"jpeg/8192x4096_frame_without_data", JpegHugeFrameNoData, true},
      {"bmp/plain_300x300", [] { return PlainBmp(300, 300); }, true},
      {"bmp/plain_8192x4096", [] { return PlainBmp(8192, 4096); }, true},
      {"bmp/rle_runs_past_edge_64MiB", BmpRunsPastTheEdge, true},
      {"bmp/rle_single_pixel_runs_8192x4096", [] { return BmpSinglePixelRuns(8192, 4096); }, true},
      {"pcx/plain_300x300", [] { return PlainPcx(300, 300); }, true},
      {"pcx/plain_8192x4096", [] { return PlainPcx(8192, 4096); }, true},
      {"pcx/empty_runs_64MiB", PcxEmptyRuns, true},
      {"pcx/longest_lines_1x300", PcxLongLines, true},
      {"ico/65535_entries", IconManyEntries, true},
      {"ico/png_with_300_ztxt", IconPngWithText, true},
  };
  for (const Input& input : inputs)
    benchmark::RegisterBenchmark(("BM_DecodeWorst/" + std::string(input.name)).c_str(), BM_DecodeWorst, input)
        ->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv) {
  Register();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
