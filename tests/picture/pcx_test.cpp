// PCX: 8-bit with its palette, 24-bit planes, version 3 bit planes, damage.
#include "picture_test_support.h"

namespace platform::picture {
namespace {

using test_support::ReadFixture;
using Pixels = std::vector<std::uint32_t>;

constexpr std::uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kWhite = 0xFFFFFFFF;
constexpr std::uint32_t kBlack = 0xFF000000;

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
