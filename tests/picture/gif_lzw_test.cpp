// The GIF pixel decompressor: against giflib's own compressor, against a
// compressor that never clears its full table, and on damaged code streams.
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <vector>

#include "platform/picture/gif_lzw.h"
#include "platform/picture/picture.h"

namespace platform::picture::detail {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Codes packed lowest bit first, as GIF stores them.
class BitWriter {
 public:
  void Put(int code, int bits) {
    buffer_ |= static_cast<std::uint64_t>(code) << count_;
    count_ += bits;
    while (count_ >= 8) {
      bytes_.push_back(static_cast<std::uint8_t>(buffer_));
      buffer_ >>= 8;
      count_ -= 8;
    }
  }
  Bytes Finish() {
    if (count_ > 0) bytes_.push_back(static_cast<std::uint8_t>(buffer_));
    count_ = 0;
    return bytes_;
  }

 private:
  Bytes bytes_;
  std::uint64_t buffer_ = 0;
  int count_ = 0;
};

// A plain LZW compressor that clears only at the start: once its table has
// 4096 entries it goes on with 12-bit codes and adds nothing. Code widths
// follow the table as a decoder builds it.
Bytes CompressWithoutClearing(const Bytes& pixels, int minCodeSize) {
  const int clear = 1 << minCodeSize;
  BitWriter out;
  int bits = minCodeSize + 1, decoderNext = clear + 2;
  bool first = true;
  auto emit = [&](int code) {
    out.Put(code, bits);
    if (!first && decoderNext < 4096 && ++decoderNext == (1 << bits) && bits < 12) ++bits;
    first = false;
  };
  out.Put(clear, bits);
  std::map<std::pair<int, std::uint8_t>, int> table;
  int next = clear + 2;
  int current = pixels.at(0);
  for (std::size_t i = 1; i < pixels.size(); ++i) {
    const auto found = table.find({current, pixels[i]});
    if (found != table.end()) {
      current = found->second;
      continue;
    }
    emit(current);
    if (next < 4096) table[{current, pixels[i]}] = next++;
    current = pixels[i];
  }
  emit(current);
  emit(clear + 1);
  return out.Finish();
}

int WriteToVector(GifFileType* gif, const GifByteType* data, int length) {
  auto* out = static_cast<Bytes*>(gif->UserData);
  out->insert(out->end(), data, data + length);
  return length;
}

// A one-image GIF made by giflib from pixel values below 2^bits.
Bytes GiflibGif(int width, int height, int bits, const Bytes& pixels) {
  Bytes file;
  int error = 0;
  GifFileType* gif = EGifOpen(&file, WriteToVector, &error);
  std::vector<GifColorType> colours(1u << bits);
  for (std::size_t i = 0; i < colours.size(); ++i)
    colours[i] = {GifByteType(i), GifByteType(255 - i), GifByteType(i * 7)};
  ColorMapObject* map = GifMakeMapObject(static_cast<int>(colours.size()), colours.data());
  EXPECT_EQ(EGifPutScreenDesc(gif, width, height, bits, 0, map), GIF_OK);
  EXPECT_EQ(EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr), GIF_OK);
  Bytes row(static_cast<std::size_t>(width));
  for (int y = 0; y < height; ++y) {
    std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(y) * width, width, row.begin());
    EXPECT_EQ(EGifPutLine(gif, row.data(), width), GIF_OK);
  }
  GifFreeMapObject(map);
  EXPECT_EQ(EGifCloseFile(gif, &error), GIF_OK);
  return file;
}

// Noise, long runs and repeated patterns: short strings, long strings and
// the code that is defined by its own use.
Bytes Pixels(std::size_t count, int bits, int kind, unsigned seed) {
  std::mt19937 random(seed);
  const int values = 1 << bits;
  Bytes p(count);
  for (std::size_t i = 0; i < count; ++i) {
    switch (kind) {
      case 0: p[i] = static_cast<std::uint8_t>(random() % values); break;
      case 1: p[i] = static_cast<std::uint8_t>((i / 97) % values); break;
      default: p[i] = static_cast<std::uint8_t>((i % 13 < 5 ? random() : i / 300) % values); break;
    }
  }
  return p;
}

TEST(GifLzw, DecodesWhatGiflibCompressed) {
  for (int bits : {1, 2, 4, 7, 8}) {
    for (int kind = 0; kind < 3; ++kind) {
      const int width = 173, height = 131;
      const Bytes pixels = Pixels(static_cast<std::size_t>(width) * height, bits, kind, 40u + bits * 3u + kind);
      const auto picture = DecodeObjectPicture(GiflibGif(width, height, bits, pixels));
      ASSERT_TRUE(picture) << "bits " << bits << " kind " << kind;
      const auto& decoded = picture->frames.at(0).pixels;
      for (std::size_t i = 0; i < pixels.size(); ++i) {
        const int v = pixels[i];
        const std::uint32_t expected = 0xFF000000u | (v << 16) | ((255 - v) << 8) | ((v * 7) & 0xFF);
        ASSERT_EQ(decoded[i], expected) << "bits " << bits << " kind " << kind << " pixel " << i;
      }
    }
  }
}

TEST(GifLzw, GoesOnWithAFullTableThatIsNeverCleared) {
  for (int minCodeSize : {2, 8}) {
    for (int kind = 0; kind < 3; ++kind) {
      const Bytes pixels = Pixels(60000, minCodeSize, kind, 7u + kind);
      Bytes out(pixels.size());
      ASSERT_EQ(DecodeLzw(CompressWithoutClearing(pixels, minCodeSize), minCodeSize, out), LzwResult::Complete);
      EXPECT_EQ(out, pixels) << "min code size " << minCodeSize << " kind " << kind;
    }
  }
}

TEST(GifLzw, DamagedStreams) {
  // Minimum code size 2: clear 4, end 5, the first free code 6, 3-bit codes.
  struct Case {
    const char* what;
    std::vector<int> codes;
    int minCodeSize = 2;
    std::size_t pixels = 4;
    LzwResult result;
    Bytes decoded = {};
  };
  const Case cases[] = {
      {"complete, the rest ignored", {4, 1, 6, 7, 3, 3}, 2, 4, LzwResult::Complete, {1, 1, 1, 1}},
      {"no clear code first", {2, 6, 0}, 2, 3, LzwResult::Complete, {2, 2, 2}},
      {"a code beyond the next free one", {4, 1, 7}, 2, 4, LzwResult::Damaged},
      {"the end code too early", {4, 1, 1, 5}, 2, 4, LzwResult::Damaged},
      {"the data ends too early", {4, 1, 1}, 2, 10, LzwResult::Damaged},
      {"a table code first after clear", {4, 6}, 2, 4, LzwResult::Damaged},
      {"the end code first", {4, 5}, 2, 1, LzwResult::Damaged},
      {"minimum code size 0", {1, 0, 0}, 0, 1, LzwResult::Damaged},
      {"minimum code size 12", {4096, 0}, 12, 1, LzwResult::Damaged},
      // 11 bits: values past a byte keep their low byte, as viewers show them.
      {"minimum code size 11", {2048, 300, 7, 2050}, 11, 4, LzwResult::Complete, {44, 7, 44, 7}},
  };
  for (const Case& c : cases) {
    BitWriter writer;
    for (int code : c.codes) writer.Put(code, c.minCodeSize + 1);
    Bytes out(c.pixels);
    EXPECT_EQ(DecodeLzw(writer.Finish(), c.minCodeSize, out), c.result) << c.what;
    if (!c.decoded.empty()) {
      EXPECT_EQ(out, c.decoded) << c.what;
    }
  }
}

}  // namespace
}  // namespace platform::picture::detail
