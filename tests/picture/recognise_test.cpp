// Recognition by the first bytes, and what each entry point accepts.
#include "picture_test_support.h"

namespace platform::picture {
namespace {

struct Case {
  std::vector<std::uint8_t> bytes;
  Format format;
};

std::vector<std::uint8_t> Padded(std::vector<std::uint8_t> head, std::size_t size = 16) {
  head.resize(std::max(head.size(), size), 0);
  return head;
}

TEST(Recognise, ByFirstBytes) {
  const std::vector<Case> cases = {
      {Padded({'G', 'I', 'F', '8', '7', 'a'}), Format::Gif},
      {{'G', 'I', 'F', '8', '9', 'a'}, Format::Gif},  // exactly six bytes
      {Padded({'G', 'I', 'F', '8', '8', 'a'}), Format::None},
      {{'G', 'I', 'F', '8', '9'}, Format::None},  // five bytes are never a picture
      {{137, 80, 78, 71, 13, 10, 26, 10}, Format::Png},
      {Padded({137, 80, 78, 71, 13, 10, 26, 11}), Format::None},
      {{137, 80, 78, 71, 13, 10}, Format::None},  // a signature cut short
      {Padded({'B', 'M'}), Format::Bmp},
      {{'B', 'M'}, Format::None},
      {Padded({0xFF, 0xD8}), Format::Jpeg},
      {{0, 0, 1, 0, 1, 0}, Format::Icon},
      {{0, 0, 1, 0, 0, 0}, Format::None},  // no image
      {{0, 0, 2, 0, 3, 0}, Format::Cursor},
      {{0, 0, 3, 0, 1, 0}, Format::None},
      {{1, 0, 1, 0, 1, 0}, Format::None},
      {{0x0A, 5, 1, 8, 0, 0}, Format::Pcx},
      {{0x0A, 0, 1, 8, 0, 0}, Format::Pcx},
      {{0x0A, 6, 1, 8, 0, 0}, Format::None},  // version beyond 5
      {{0x0A, 5, 0, 8, 0, 0}, Format::None},  // not run-length encoded
      {{0x0A, 3, 1, 1, 0, 0}, Format::Pcx},
      {{0x0A, 2, 1, 1, 0, 0}, Format::None},  // one bit per pixel only in version 3
      {{0x0A, 5, 1, 4, 0, 0}, Format::None},
      {{}, Format::None},
      {Padded({'h', 'e', 'l', 'l', 'o'}), Format::None},
  };
  for (std::size_t i = 0; i < cases.size(); ++i)
    EXPECT_EQ(Recognise(cases[i].bytes), cases[i].format) << "case " << i;
}

TEST(Recognise, ContentDecidesNotTheName) {
  // A PNG is an object's picture but never a face.
  const auto png = test_support::ReadFixture("png_rgba8.png");
  EXPECT_EQ(Recognise(png), Format::Png);
  EXPECT_TRUE(DecodeObjectPicture(png));
  EXPECT_FALSE(DecodeFace(png));
  // Bytes of no known kind are nothing to either.
  const std::vector<std::uint8_t> text = Padded({'G', 'I', 'F'}, 64);
  EXPECT_FALSE(DecodeFace(text));
  EXPECT_FALSE(DecodeObjectPicture(text));
}

}  // namespace
}  // namespace platform::picture
