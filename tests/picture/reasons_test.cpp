// Every refusal says why, in a short fixed text.
#include <string_view>

#include "picture_test_support.h"

namespace platform::picture {
namespace {

using test_support::ReadFixture;

TEST(Reasons, RefusedFilesSayWhy) {
  struct Case {
    const char* fixture;
    bool face;  // DecodeFace rather than DecodeObjectPicture
    std::string_view reason;
  };
  const Case cases[] = {
      {"png_rgb8.png", true, "PNG: not taken for a face or a window shape"},
      {"gif_screen_too_wide.gif", false, "GIF: screen size beyond the picture limits"},
      {"gif_cut_in_first_frame.gif", false, "GIF: image data cut short"},
      {"jpeg_many_scans.jpg", true, "JPEG: more scans than a picture of its size needs"},
      {"jpeg_over_cap.jpg", true, "JPEG: size beyond the picture limits"},
      {"bmp_unknown_header_size.bmp", true, "bitmap: header of unknown size"},
      {"bmp_rows_missing.bmp", true, "bitmap: pixel rows cut short"},
      {"ico_entry_outside.ico", true, "icon: directory entry points outside the file"},
      {"pcx_no_palette.pcx", true, "PCX: no 256-colour palette at the end"},
      {"pcx_data_ends_early.pcx", true, "PCX: run-length data ends early"},
  };
  for (const Case& c : cases) {
    const auto bytes = ReadFixture(c.fixture);
    const Decoded decoded = c.face ? DecodeFace(bytes) : DecodeObjectPicture(bytes);
    EXPECT_FALSE(decoded) << c.fixture;
    EXPECT_EQ(decoded.Why(), c.reason) << c.fixture;
  }
  const std::vector<std::uint8_t> text = {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'};
  EXPECT_STREQ(DecodeObjectPicture(text).Why(), "not a picture of a known format");
  // A PNG cut short, and libjpeg's own message for a JPEG cut before its frame.
  const auto png = ReadFixture("png_rgba8.png");
  EXPECT_STREQ(DecodeObjectPicture(ByteView(png.data(), 40)).Why(), "PNG: file ends early");
  const auto jpeg = ReadFixture("jpeg_rgb.jpg");
  const std::string_view jpegWhy = DecodeFace(ByteView(jpeg.data(), 20)).Why();
  EXPECT_FALSE(jpegWhy.empty());
  EXPECT_FALSE(jpegWhy.starts_with("JPEG: ")) << jpegWhy;  // not one of ours, nor the stand-in for an unknown code
  // Empty PCX runs by the ten thousand before the data.
  auto pcx = ReadFixture("pcx_8bit.pcx");
  std::vector<std::uint8_t> emptyRuns;
  for (int i = 0; i < 70000; ++i) emptyRuns.insert(emptyRuns.end(), {0xC0, 0x00});
  pcx.insert(pcx.begin() + 128, emptyRuns.begin(), emptyRuns.end());
  EXPECT_STREQ(DecodeFace(pcx).Why(), "PCX: run-length data of empty runs");
  // A picture has no reason.
  EXPECT_STREQ(DecodeObjectPicture(png).Why(), "");
}

}  // namespace
}  // namespace platform::picture
