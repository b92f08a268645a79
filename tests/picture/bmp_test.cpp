// BMP: bit depths, header kinds, bit fields, row order, RLE, bad headers.
#include "picture_colours.h"
#include "picture_test_support.h"

namespace platform::picture {
namespace {

using namespace test_support;  // the shared colours and fixture helpers
using Pixels = std::vector<std::uint32_t>;

// The one frame of a BMP, the same for a face and an object.
Pixels Decode(const std::string& fixture, int width, int height) {
  return test_support::DecodeSingleFrame(fixture, width, height);
}

// Palette entry i of the 16-colour fixtures.
constexpr std::uint32_t Entry16(std::uint32_t i) { return 0xFF000000 | (i * 16) << 16 | (255 - i * 16) << 8 | i * 8; }

TEST(Bmp, PaletteDepths) {
  const std::uint32_t a = 0xFF0A141E, b = 0xFFC86432;
  EXPECT_EQ(Decode("bmp_1bit.bmp", 9, 2), (Pixels{a, b, a, b, a, b, a, b, b, b, b, b, b, b, b, b, b, b}));
  EXPECT_EQ(Decode("bmp_4bit.bmp", 3, 2), (Pixels{Entry16(0), Entry16(5), Entry16(15), Entry16(1), Entry16(2), Entry16(3)}));
  EXPECT_EQ(Decode("bmp_8bit.bmp", 3, 2), (Pixels{kRed, kGreen, kBlue, 0xFF090807, 0xFF090807, kRed}));
  // An index past the colours the header counts is black.
  EXPECT_EQ(Decode("bmp_8bit_short_palette.bmp", 3, 1), (Pixels{kRed, kBlue, 0xFF000000}));
  EXPECT_EQ(Decode("bmp_core_header.bmp", 3, 1), (Pixels{kBlue, kGreen, kRed}));
}

TEST(Bmp, DirectColourAndBitFields) {
  EXPECT_EQ(Decode("bmp_16bit_555.bmp", 4, 1), (Pixels{kRed, kGreen, kBlue, 0xFF848484}));
  EXPECT_EQ(Decode("bmp_16bit_565.bmp", 3, 1), (Pixels{kRed, kGreen, kBlue}));
  EXPECT_EQ(Decode("bmp_24bit.bmp", 3, 2), (Pixels{kRed, kGreen, kBlue, 0xFF010203, kWhite, 0xFFFA8005}));
  EXPECT_EQ(Decode("bmp_24bit_top_down.bmp", 2, 2), (Pixels{kRed, kGreen, kBlue, kWhite}));
  EXPECT_EQ(Decode("bmp_v5.bmp", 1, 2), (Pixels{kRed, kBlue}));
  // The alpha byte or alpha mask of a BMP file plays no part.
  EXPECT_EQ(Decode("bmp_32bit.bmp", 2, 1), (Pixels{kRed, kGreen}));
  EXPECT_EQ(Decode("bmp_v4_bit_fields.bmp", 2, 1), (Pixels{kRed, kBlue}));
}

TEST(Bmp, RunLengthEncoding) {
  const std::uint32_t u = kUncovered;
  // Rows top first; the data described them from the bottom up.
  EXPECT_EQ(Decode("bmp_rle8.bmp", 6, 3), (Pixels{u, u, u, u, kWhite, kWhite,  //
                                                  kBlue, kBlue, u, u, u, u,    //
                                                  kGreen, kGreen, kGreen, kBlue, kWhite, kGreen}));
  EXPECT_EQ(Decode("bmp_rle4.bmp", 5, 2),
            (Pixels{Entry16(3), Entry16(4), Entry16(5), u, u, Entry16(1), Entry16(2), Entry16(1), Entry16(2), Entry16(1)}));
  // A run past the edge is cut there; a literal run longer than the data ends the picture.
  EXPECT_EQ(Decode("bmp_rle8_damaged.bmp", 4, 2), (Pixels{u, u, u, u, kGreen, kGreen, kGreen, kGreen}));
}

TEST(Bmp, WritersMistakesAndOtherHeaders) {
  // The OS/2 2.x header; a pixel offset that points at the palette itself
  // (the rows follow the whole palette).
  EXPECT_EQ(Decode("bmp_os2_header.bmp", 3, 1), (Pixels{kBlue, kGreen, kRed}));
  EXPECT_EQ(Decode("bmp_offset_in_palette.bmp", 3, 1), (Pixels{kRed, kGreen, kBlue}));
  // The same offset with no palette in the file would be all black.
  const auto missing = DecodeObjectPicture(ReadFixture("bmp_palette_missing.bmp"));
  EXPECT_FALSE(missing);
  EXPECT_STREQ(missing.Why(), "bitmap: no palette before the pixel rows");
}

TEST(Bmp, ImpossibleHeadersAreNoPicture) {
  for (const char* name : {"bmp_too_wide.bmp", "bmp_most_negative_height.bmp", "bmp_rows_missing.bmp",
                           "bmp_unknown_header_size.bmp", "bmp_rle8_top_down.bmp", "bmp_palette_missing.bmp"}) {
    const auto bytes = ReadFixture(name);
    EXPECT_FALSE(DecodeFace(bytes)) << name;
    EXPECT_FALSE(DecodeObjectPicture(bytes)) << name;
  }
  // A pixel offset that points back into the headers.
  auto bytes = ReadFixture("bmp_24bit.bmp");
  bytes[10] = 20;
  bytes[11] = bytes[12] = bytes[13] = 0;
  EXPECT_FALSE(DecodeFace(bytes));
}

}  // namespace
}  // namespace platform::picture
