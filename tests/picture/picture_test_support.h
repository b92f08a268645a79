// Reading fixtures and looking at pixels, for the picture tests.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/picture/picture.h"

namespace platform::picture::test_support {

inline std::vector<std::uint8_t> ReadFixture(const std::string& name) {
  std::ifstream in(std::string(PICTURE_FIXTURE_DIR) + "/" + name, std::ios::binary);
  EXPECT_TRUE(in.good()) << "missing fixture " << name;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::uint32_t PixelAt(const Picture& picture, std::size_t frame, int x, int y) {
  return picture.frames.at(frame).pixels.at(static_cast<std::size_t>(y) * picture.width + x);
}

// Every frame has exactly width * height pixels.
inline void ExpectWellFormed(const Picture& picture) {
  ASSERT_FALSE(picture.frames.empty());
  for (const Frame& frame : picture.frames)
    ASSERT_EQ(frame.pixels.size(), static_cast<std::size_t>(picture.width) * picture.height);
}

// The one frame of a single-image file, which must decode the same as a
// face and as an object, at the given size.
inline std::vector<std::uint32_t> DecodeSingleFrame(const std::string& fixture, int width, int height) {
  const auto bytes = ReadFixture(fixture);
  const auto face = DecodeFace(bytes), object = DecodeObjectPicture(bytes);
  if (!face || !object) {
    ADD_FAILURE() << fixture << " gave no picture";
    return {};
  }
  ExpectWellFormed(*face);
  EXPECT_EQ(face->width, width) << fixture;
  EXPECT_EQ(face->height, height) << fixture;
  EXPECT_EQ(face->frames[0].pixels, object->frames[0].pixels);
  return face->frames[0].pixels;
}

}  // namespace platform::picture::test_support
