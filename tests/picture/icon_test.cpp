// Icons and cursors: the best image, drawn on white by its mask or alpha.
#include "picture_colours.h"
#include "picture_test_support.h"

namespace platform::picture {
namespace {

using namespace test_support;  // the shared colours and fixture helpers
using Pixels = std::vector<std::uint32_t>;

Pixels Decode(const std::string& fixture, int width, int height) {
  return test_support::DecodeSingleFrame(fixture, width, height);
}

TEST(Icon, MaskedImagesAreDrawnOnWhite) {
  // Under the mask black shows white and red shows inverted (cyan).
  EXPECT_EQ(Decode("ico_1bit_mask.ico", 4, 2), (Pixels{kWhite, kRed, kBlack, 0xFF00FFFF, kRed, kRed, kWhite, kWhite}));
  EXPECT_EQ(Decode("ico_32bit_no_alpha.ico", 2, 1), (Pixels{kRed, kWhite}));
  // The same for a cursor.
  EXPECT_EQ(Decode("cur_24bit.cur", 2, 2), (Pixels{kRed, kWhite, 0xFFFFFF00, kGreen}));
  // A directory entry that counts fewer bytes than the image's own header:
  // the image is read as far as its header says.
  EXPECT_EQ(Decode("cur_entry_size_too_small.cur", 2, 1), (Pixels{kRed, 0xFFFFFF00}));
}

TEST(Icon, AlphaIsBlendedOverWhite) {
  EXPECT_EQ(Decode("ico_32bit_alpha.ico", 3, 1), (Pixels{kRed, 0xFF7F7FFF, kWhite}));
  EXPECT_EQ(Decode("ico_png.ico", 2, 1), (Pixels{kBlue, 0xFFFFBFBF}));
  // In an icon a palette PNG's transparency counts.
  EXPECT_EQ(Decode("ico_png_palette_transparency.ico", 2, 1), (Pixels{kRed, kWhite}));
}

TEST(Icon, BestImageByItsOwnHeader) {
  EXPECT_EQ(Decode("ico_best_image.ico", 32, 32), Pixels(32 * 32, kGreen));
}

TEST(Icon, AnUnusableEntryMakesNoPicture) {
  // An entry pointing past the end, or an image claiming 2^32-1 pixels each way.
  for (const char* name : {"ico_entry_outside.ico", "ico_png_too_large.ico"}) {
    const auto bytes = ReadFixture(name);
    EXPECT_FALSE(DecodeFace(bytes)) << name;
    EXPECT_FALSE(DecodeObjectPicture(bytes)) << name;
  }
}

}  // namespace
}  // namespace platform::picture
