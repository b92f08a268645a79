// PNG: which kinds keep alpha, 16-bit and interlaced pictures, limits.
#include <zlib.h>

#include "picture_colours.h"
#include "picture_test_support.h"

namespace platform::picture {
namespace {

using namespace test_support;  // the shared colours and fixture helpers
std::vector<std::uint32_t> Pixels(const std::string& fixture) {
  const auto bytes = ReadFixture(fixture);
  const auto picture = DecodeObjectPicture(bytes);
  if (!picture) {
    ADD_FAILURE() << fixture << " gave no picture";
    return {};
  }
  ExpectWellFormed(*picture);
  EXPECT_EQ(picture->frames.size(), 1u);
  EXPECT_EQ(picture->frames[0].delayMs, 0);
  return picture->frames[0].pixels;
}

using Pixels_ = std::vector<std::uint32_t>;

TEST(Png, OnlyAlphaChannelsMakeTransparency) {
  EXPECT_EQ(Pixels("png_rgba8.png"), (Pixels_{0xFFFF0000, 0x8000FF00, 0x000000FF, 0x400A141E, 0xFF010203,
                                              0x01040506, 0xFE070809, 0x00FFFFFF}));
  EXPECT_EQ(Pixels("png_rgb8.png"), (Pixels_{kRed, kGreen, kBlue, 0xFF0A141E, 0xFF010203,
                                             0xFF040506, 0xFF070809, kWhite}));
  EXPECT_EQ(Pixels("png_grey_alpha.png"), (Pixels_{0xFF323232, 0x64C8C8C8}));
  // A tRNS chunk does not make palette or grey pictures transparent.
  EXPECT_EQ(Pixels("png_palette_trns.png"), (Pixels_{kRed, kGreen, kBlue}));
  EXPECT_EQ(Pixels("png_grey8.png"), (Pixels_{kBlack, 0xFF808080, kWhite}));
}

TEST(Png, SmallAndLargeSampleDepths) {
  EXPECT_EQ(Pixels("png_palette_2bit.png"), (Pixels_{kRed, kGreen, kBlue}));
  EXPECT_EQ(Pixels("png_grey1.png"), (Pixels_{0xFF000000, 0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF, 0xFF000000,
                                              0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF, 0xFFFFFFFF}));
  EXPECT_EQ(Pixels("png_rgb16.png"), (Pixels_{0xFFABCDEF, 0xFF123456}));
  EXPECT_EQ(Pixels("png_rgba16.png"), (Pixels_{0x80ABCDEF}));
  EXPECT_EQ(Pixels("png_grey16.png"), (Pixels_{0xFF7F7F7F}));
}

TEST(Png, InterlacedPixelsLandInTheirPlaces) {
  const auto bytes = ReadFixture("png_interlaced.png");
  const auto picture = DecodeObjectPicture(bytes);
  ASSERT_TRUE(picture);
  for (std::uint32_t y = 0; y < 5; ++y)
    for (std::uint32_t x = 0; x < 5; ++x)
      EXPECT_EQ(PixelAt(*picture, 0, x, y), 0xFF000007 | (x * 50) << 16 | (y * 50) << 8) << x << "," << y;
}

TEST(Png, ChunksNoPictureNeedsAreSkippedUnread) {
  // Text, compressed text (4 MB of zeros; data that does not inflate), an
  // ICC profile, a suggested palette, a wrong checksum on a text chunk.
  const auto carried = DecodeObjectPicture(ReadFixture("png_ancillary_chunks.png"));
  const auto plain = DecodeObjectPicture(ReadFixture("png_rgba8.png"));
  ASSERT_TRUE(carried);
  ASSERT_TRUE(plain);
  EXPECT_EQ(carried->frames[0].pixels, plain->frames[0].pixels);
}

TEST(Png, EmptyChunksAreLeftOutUpToALimit) {
  // Empty chunks after the header, private ones and empty image data: the
  // picture stays; beyond 100,000 chunks in all a file is no picture.
  const auto plain = ReadFixture("png_rgba8.png");
  const auto expected = DecodeObjectPicture(plain);
  ASSERT_TRUE(expected);
  auto withEmpty = [&plain](int count, const char* type) {
    std::vector<std::uint8_t> chunk = {0, 0, 0, 0};
    chunk.insert(chunk.end(), type, type + 4);
    const auto crc = static_cast<std::uint32_t>(crc32(0, chunk.data() + 4, 4));
    chunk.insert(chunk.end(), {std::uint8_t(crc >> 24), std::uint8_t(crc >> 16), std::uint8_t(crc >> 8), std::uint8_t(crc)});
    std::vector<std::uint8_t> bytes(plain.begin(), plain.begin() + 33);  // signature and header
    for (int i = 0; i < count; ++i) bytes.insert(bytes.end(), chunk.begin(), chunk.end());
    bytes.insert(bytes.end(), plain.begin() + 33, plain.end());
    return bytes;
  };
  for (const char* type : {"prVt", "IDAT"}) {
    const auto kept = DecodeObjectPicture(withEmpty(99990, type));
    ASSERT_TRUE(kept) << type;
    EXPECT_EQ(kept->frames[0].pixels, expected->frames[0].pixels) << type;
    const auto refused = DecodeObjectPicture(withEmpty(100000, type));
    EXPECT_FALSE(refused) << type;
    EXPECT_STREQ(refused.Why(), "PNG: more chunks than any writer makes") << type;
  }
}

TEST(Png, DamagedOrOversizedIsNoPicture) {
  for (const char* name : {"png_too_wide.png", "png_over_cap.png"}) {
    const auto bytes = ReadFixture(name);
    EXPECT_FALSE(DecodeObjectPicture(bytes)) << name;
  }
  // Cut inside the image data, or with a wrong checksum on the header.
  auto bytes = ReadFixture("png_rgba8.png");
  EXPECT_FALSE(DecodeObjectPicture(ByteView(bytes.data(), bytes.size() - 20)));
  bytes[29] ^= 1;
  EXPECT_FALSE(DecodeObjectPicture(bytes));
}

}  // namespace
}  // namespace platform::picture
