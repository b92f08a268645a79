// JPEG: colour spaces, progressive files and their scan limit, damage.
#include <algorithm>
#include <cstdlib>

#include "picture_colours.h"
#include "picture_test_support.h"

namespace platform::picture {
namespace {

using namespace test_support;  // the shared colours and fixture helpers
std::optional<Picture> Decode(const std::string& fixture) {
  const auto bytes = ReadFixture(fixture);
  auto face = DecodeFace(bytes);
  auto object = DecodeObjectPicture(bytes);
  EXPECT_EQ(face.has_value(), object.has_value()) << fixture;
  if (face) {
    ExpectWellFormed(*face);
    EXPECT_EQ(face->frames[0].pixels, object->frames[0].pixels) << fixture;
  }
  return face;
}

// JPEG is lossy: each channel within a few steps, alpha exact.
::testing::AssertionResult Near(std::uint32_t actual, std::uint32_t expected) {
  if ((actual >> 24) != (expected >> 24)) return ::testing::AssertionFailure() << std::hex << actual;
  for (int shift : {0, 8, 16})
    if (std::abs(static_cast<int>((actual >> shift) & 0xFF) - static_cast<int>((expected >> shift) & 0xFF)) > 4)
      return ::testing::AssertionFailure() << std::hex << actual << " is not near " << expected;
  return ::testing::AssertionSuccess();
}

void ExpectQuarters(const Picture& picture, const std::vector<std::uint32_t>& colours) {
  ASSERT_EQ(picture.width, 16);
  ASSERT_EQ(picture.height, 16);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(Near(PixelAt(picture, 0, (i % 2) * 8 + 3, (i / 2) * 8 + 4), colours[i])) << i;
}

TEST(Jpeg, ColourSpaces) {
  const std::vector<std::uint32_t> rgb = {kRed, kGreen, kBlue, kWhite};
  for (const char* name : {"jpeg_rgb.jpg", "jpeg_progressive.jpg", "jpeg_scans_at_limit.jpg"}) {
    SCOPED_TRACE(name);
    const auto picture = Decode(name);
    ASSERT_TRUE(picture);
    ExpectQuarters(*picture, rgb);
  }
  const auto grey = Decode("jpeg_grey.jpg");
  ASSERT_TRUE(grey);
  ExpectQuarters(*grey, {0xFF4C4C4C, 0xFF969696, 0xFF1D1D1D, kWhite});

  const auto adobe = Decode("jpeg_cmyk_adobe.jpg");
  ASSERT_TRUE(adobe);
  EXPECT_TRUE(Near(PixelAt(*adobe, 0, 4, 4), kRed));
  const auto plain = Decode("jpeg_cmyk_plain.jpg");
  ASSERT_TRUE(plain);
  EXPECT_TRUE(Near(PixelAt(*plain, 0, 4, 4), 0xFFFF00FF));
}

TEST(Jpeg, TooManyScansOrTooManyPixelsIsNoPicture) {
  EXPECT_FALSE(Decode("jpeg_many_scans.jpg"));
  EXPECT_FALSE(Decode("jpeg_over_cap.jpg"));
}

TEST(Jpeg, DamageShowsWhatCouldBeRead) {
  // Cut inside the image data: the picture keeps its size.
  const auto cut = Decode("jpeg_cut.jpg");
  ASSERT_TRUE(cut);
  EXPECT_EQ(cut->width, 16);
  EXPECT_TRUE(Near(PixelAt(*cut, 0, 3, 4), kRed));
  // Cut inside the header, or a frame header with an impossible sample
  // precision: an error, so no picture.
  auto bytes = ReadFixture("jpeg_rgb.jpg");
  EXPECT_FALSE(DecodeFace(ByteView(bytes.data(), 100)));
  const std::uint8_t startOfFrame[] = {0xFF, 0xC0};
  const auto sof = std::search(bytes.begin(), bytes.end(), std::begin(startOfFrame), std::end(startOfFrame));
  ASSERT_NE(sof, bytes.end());
  sof[4] = 7;
  EXPECT_FALSE(DecodeFace(bytes));
}

// `segments` inserted just after the start of image.
std::vector<std::uint8_t> WithSegments(std::vector<std::uint8_t> bytes, const std::vector<std::uint8_t>& segments) {
  bytes.insert(bytes.begin() + 2, segments.begin(), segments.end());
  return bytes;
}

TEST(Jpeg, SegmentsNoPictureNeedsAreLeftOut) {
  const auto plain = ReadFixture("jpeg_rgb.jpg");
  const auto expected = DecodeFace(plain);
  ASSERT_TRUE(expected);
  // A comment, an Exif-like APP1 with fill bytes before it, an APP15: the
  // same picture. Comments between the scans of a progressive file too.
  const auto carried = DecodeFace(WithSegments(plain, {0xFF, 0xFE, 0, 5, 'a', 'b', 'c', 0xFF, 0xFF, 0xE1, 0, 4, 1, 2,
                                                       0xFF, 0xEF, 0, 2}));
  ASSERT_TRUE(carried);
  EXPECT_EQ(carried->frames[0].pixels, expected->frames[0].pixels);
  auto progressive = ReadFixture("jpeg_progressive.jpg");
  const auto unchanged = DecodeFace(progressive);
  const std::uint8_t startOfScan[] = {0xFF, 0xDA};
  const auto lastScan = std::find_end(progressive.begin(), progressive.end(), std::begin(startOfScan), std::end(startOfScan));
  progressive.insert(lastScan, {0xFF, 0xFE, 0, 3, 'x'});
  const auto between = DecodeFace(progressive);
  ASSERT_TRUE(unchanged);
  ASSERT_TRUE(between);
  EXPECT_EQ(between->frames[0].pixels, unchanged->frames[0].pixels);

  // Beyond 65536 segments of any kind a file is no picture.
  std::vector<std::uint8_t> comments;
  for (int i = 0; i < 65537; ++i) comments.insert(comments.end(), {0xFF, 0xFE, 0, 2});
  const auto refused = DecodeFace(WithSegments(plain, comments));
  EXPECT_FALSE(refused);
  EXPECT_STREQ(refused.Why(), "JPEG: more marker segments than any picture has");
  comments.resize(comments.size() - 4 * 10);
  EXPECT_TRUE(DecodeFace(WithSegments(plain, comments)));
}

}  // namespace
}  // namespace platform::picture
