// PCX: 8-bit with its palette, 24-bit planes, version 3 bit planes, damage.
#include "picture_colours.h"
#include "picture_test_support.h"

namespace platform::picture {
namespace {

using namespace test_support;  // the shared colours and fixture helpers
using Pixels = std::vector<std::uint32_t>;

Pixels Decode(const std::string& fixture, int width, int height) {
  EXPECT_EQ(Recognise(ReadFixture(fixture)), Format::Pcx) << fixture;
  return test_support::DecodeSingleFrame(fixture, width, height);
}

TEST(Pcx, EightBitsWithPaletteAndTwentyFourBits) {
  EXPECT_EQ(Decode("pcx_8bit.pcx", 3, 2), (Pixels{kRed, kGreen, kBlue, 0xFFC8C9CA, 0xFFC8C9CA, 0xFFC8C9CA}));
  EXPECT_EQ(Decode("pcx_24bit.pcx", 3, 2), (Pixels{kRed, kGreen, kBlue, 0xFF010203, kWhite, 0xFFFA8005}));
  EXPECT_EQ(Decode("pcx_high_bytes.pcx", 2, 1), (Pixels{0xFFC0C0C0, kWhite}));
  // One run that fills both lines; the picture's origin does not matter.
  EXPECT_EQ(Decode("pcx_run_across_lines.pcx", 4, 2), Pixels(8, kBlue));
}

TEST(Pcx, VersionThreeBitPlanes) {
  const std::uint32_t b = kBlack, w = kWhite;
  EXPECT_EQ(Decode("pcx_1bit_v3.pcx", 10, 1), (Pixels{w, b, w, w, b, b, b, b, b, w}));
  // Pixel x has colour index x of the EGA colours.
  EXPECT_EQ(Decode("pcx_4planes_v3.pcx", 10, 1), (Pixels{0xFF000000, 0xFF0000AA, 0xFF00AA00, 0xFF00AAAA, 0xFFAA0000,
                                                         0xFFAA00AA, 0xFFAA5500, 0xFFAAAAAA, 0xFF555555, 0xFF5555FF}));
}

TEST(Pcx, VersionFiveBitPlanesTakeTheHeaderPalette) {
  const std::uint32_t navy = 0xFF000080, yellow = 0xFFFFFF00, b = kBlack, w = kWhite;
  EXPECT_EQ(Decode("pcx_1bit_v5.pcx", 10, 1), (Pixels{yellow, navy, yellow, yellow, navy, navy, navy, navy, navy, yellow}));
  // A writer that left the palette empty: black and white, not all black.
  EXPECT_EQ(Decode("pcx_1bit_v5_empty_palette.pcx", 10, 1), (Pixels{w, b, w, w, b, b, b, b, b, w}));
  const auto four = Decode("pcx_4planes_v5.pcx", 10, 1);
  ASSERT_EQ(four.size(), 10u);
  for (std::uint32_t x = 0; x < 10; ++x) EXPECT_EQ(four[x], 0xFF000000 | (x * 16) << 16 | (255 - x * 16) << 8 | x) << x;
}

TEST(Pcx, DamagedIsNoPicture) {
  for (const char* name : {"pcx_no_palette.pcx", "pcx_short_lines.pcx", "pcx_data_ends_early.pcx",
                           "pcx_inverted_edges.pcx", "pcx_too_wide.pcx"}) {
    const auto bytes = ReadFixture(name);
    EXPECT_FALSE(DecodeFace(bytes)) << name;
    EXPECT_FALSE(DecodeObjectPicture(bytes)) << name;
  }
}

}  // namespace
}  // namespace platform::picture
