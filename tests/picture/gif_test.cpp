// GIF: composition of frames, interlacing, colour tables, damage and limits.
#include "picture_colours.h"
#include "picture_test_support.h"

namespace platform::picture {
namespace {

using namespace test_support;  // the shared colours and fixture helpers
std::optional<Picture> Object(const std::string& fixture) {
  const auto bytes = ReadFixture(fixture);
  auto picture = DecodeObjectPicture(bytes);
  if (picture) ExpectWellFormed(*picture);
  return picture;
}

std::vector<std::uint32_t> Row(const Picture& picture, std::size_t frame, int y) {
  std::vector<std::uint32_t> row;
  for (int x = 0; x < picture.width; ++x) row.push_back(PixelAt(picture, frame, x, y));
  return row;
}

TEST(Gif, InterlacedRowsLandInTheirPlaces) {
  const auto picture = Object("gif_interlaced_rows.gif");
  ASSERT_TRUE(picture);
  ASSERT_EQ(picture->height, 21);
  for (std::uint32_t y = 0; y < 21; ++y)
    EXPECT_EQ(PixelAt(*picture, 0, 7, y), 0xFF000000 | (y * 12) << 16 | (255 - y * 12) << 8 | 100) << y;

  // An interlaced image of 11 rows starting on row 2 of the screen.
  const auto offset = Object("gif_interlaced_offset.gif");
  ASSERT_TRUE(offset);
  EXPECT_EQ(PixelAt(*offset, 0, 0, 0), kUncovered);
  EXPECT_EQ(PixelAt(*offset, 0, 0, 1), kUncovered);
  for (std::uint32_t row = 0; row < 11; ++row)
    EXPECT_EQ(PixelAt(*offset, 0, 0, static_cast<int>(row) + 2), 0xFF000000 | (row * 20) << 16) << row;
}

TEST(Gif, ChimeLikeAnimationHasAllFramesComposed) {
  const auto picture = Object("gif_chime_like.gif");
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width, 192);
  EXPECT_EQ(picture->height, 110);
  ASSERT_EQ(picture->frames.size(), 26u);
  for (std::size_t k = 0; k < 26; ++k) {
    EXPECT_EQ(picture->frames[k].delayMs, 250);
    const int birdX = 10 + 6 * static_cast<int>(k), birdY = 40 + static_cast<int>(k % 5) * 4;
    EXPECT_EQ(PixelAt(*picture, k, birdX, birdY), 0xFFFFC800) << k;
    EXPECT_EQ(PixelAt(*picture, k, birdX + 19, birdY + 11), 0xFFFFC800) << k;
    EXPECT_EQ(PixelAt(*picture, k, birdX + 20, birdY), kWhite) << k;
    EXPECT_EQ(PixelAt(*picture, k, 165, 25), kRed) << k;
    EXPECT_EQ(PixelAt(*picture, k, 0, 109), kWhite) << k;
  }

  const auto bytes = ReadFixture("gif_chime_like.gif");
  const auto face = DecodeFace(bytes);
  ASSERT_TRUE(face);
  ASSERT_EQ(face->frames.size(), 1u);
  EXPECT_EQ(face->frames[0].pixels, picture->frames[0].pixels);
}

TEST(Gif, DisposalMethods) {
  const auto picture = Object("gif_disposal.gif");
  ASSERT_TRUE(picture);
  ASSERT_EQ(picture->frames.size(), 4u);
  EXPECT_EQ(picture->frames[0].delayMs, 100);
  EXPECT_EQ(picture->frames[1].delayMs, 200);
  EXPECT_EQ(picture->frames[2].delayMs, 0);
  const std::vector<std::uint32_t> allRed(16, kRed);
  EXPECT_EQ(picture->frames[0].pixels, allRed);
  // Frame 2 covers the top-left quarter and is then restored to background.
  EXPECT_EQ(Row(*picture, 1, 0), (std::vector<std::uint32_t>{kGreen, kGreen, kRed, kRed}));
  EXPECT_EQ(Row(*picture, 1, 2), (std::vector<std::uint32_t>{kRed, kRed, kRed, kRed}));
  // Frame 3 finds the quarter cleared and is then restored to what it found.
  EXPECT_EQ(Row(*picture, 2, 1), (std::vector<std::uint32_t>{kUncovered, kUncovered, kRed, kRed}));
  EXPECT_EQ(Row(*picture, 2, 3), (std::vector<std::uint32_t>{kRed, kRed, kBlue, kBlue}));
  // Frame 4: its transparent pixel leaves the red below it.
  EXPECT_EQ(Row(*picture, 3, 0), (std::vector<std::uint32_t>{kUncovered, kUncovered, kRed, kWhite}));
  EXPECT_EQ(Row(*picture, 3, 3), (std::vector<std::uint32_t>{kRed, kRed, kRed, kRed}));

  const auto bytes = ReadFixture("gif_disposal.gif");
  const auto face = DecodeFace(bytes);
  ASSERT_TRUE(face);
  ASSERT_EQ(face->frames.size(), 1u);
  EXPECT_EQ(face->frames[0].pixels, allRed);
}

TEST(Gif, ControlBlockHonouredInGif87a) {
  const auto picture = Object("gif87a_with_control.gif");
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->frames[0].delayMs, 50);
  EXPECT_EQ(PixelAt(*picture, 0, 0, 0), 0xFF010203u);
  EXPECT_EQ(PixelAt(*picture, 0, 1, 0), 0x000A141Eu);  // transparent, keeps its colour
}

TEST(Gif, FramesAreClippedToTheScreen) {
  const auto picture = Object("gif_outside_screen.gif");
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width, 3);
  ASSERT_EQ(picture->frames.size(), 2u);
  for (std::size_t frame : {0u, 1u}) {
    EXPECT_EQ(Row(*picture, frame, 0), (std::vector<std::uint32_t>{kUncovered, kUncovered, kUncovered}));
    EXPECT_EQ(Row(*picture, frame, 2), (std::vector<std::uint32_t>{kUncovered, kBlue, kBlue}));
  }
}

TEST(Gif, ImagesTallerThanTheScreenAreDecodedDownToItsLastRow) {
  const auto picture = Object("gif_taller_than_screen.gif");
  ASSERT_TRUE(picture);
  ASSERT_EQ(picture->height, 5);
  // Interlaced: rows 0 to 4 in their places. Plain: its data ends (with an
  // end code) after row 6, which is below the screen, so the frame stands.
  ASSERT_EQ(picture->frames.size(), 2u);
  for (std::uint32_t y = 0; y < 5; ++y) {
    EXPECT_EQ(PixelAt(*picture, 0, 0, static_cast<int>(y)), 0xFF000000 | (y * 20) << 16) << y;
    EXPECT_EQ(PixelAt(*picture, 1, 0, static_cast<int>(y)), 0xFF000000 | ((10 - y) * 20) << 16) << y;
  }
}

TEST(Gif, ColourTables) {
  const auto beyond = Object("gif_index_beyond_table.gif");
  ASSERT_TRUE(beyond);
  EXPECT_EQ(Row(*beyond, 0, 0), (std::vector<std::uint32_t>{kRed, kGreen, kBlack}));

  const auto none = Object("gif_no_colour_table.gif");
  ASSERT_TRUE(none);
  EXPECT_EQ(Row(*none, 0, 0), (std::vector<std::uint32_t>{kBlack, 0x00000000}));

  const auto local = Object("gif_local_table.gif");
  ASSERT_TRUE(local);
  ASSERT_EQ(local->frames.size(), 2u);
  EXPECT_EQ(PixelAt(*local, 0, 0, 0), kBlue);
  EXPECT_EQ(PixelAt(*local, 1, 0, 0), kRed);
}

TEST(Gif, DamagedFileKeepsTheFramesCompletedBeforeTheDamage) {
  const auto second = Object("gif_cut_in_second_frame.gif");
  ASSERT_TRUE(second);
  ASSERT_EQ(second->frames.size(), 1u);
  EXPECT_EQ(PixelAt(*second, 0, 3, 3), kRed);

  EXPECT_FALSE(Object("gif_cut_in_first_frame.gif"));
  const auto bytes = ReadFixture("gif_cut_in_first_frame.gif");
  EXPECT_FALSE(DecodeFace(bytes));
}

TEST(Gif, LimitsAreCheckedBeforeDecoding) {
  EXPECT_FALSE(Object("gif_frame_too_large.gif"));
  EXPECT_FALSE(Object("gif_screen_too_wide.gif"));
  // Three frames on an 8192 x 2048 screen pass the pixel cap; the face takes
  // only the first and stays within it.
  const auto bytes = ReadFixture("gif_three_frames_over_cap.gif");
  EXPECT_FALSE(DecodeObjectPicture(bytes));
  const auto face = DecodeFace(bytes);
  ASSERT_TRUE(face);
  EXPECT_EQ(face->width, 8192);
  EXPECT_EQ(face->height, 2048);
  EXPECT_EQ(PixelAt(*face, 0, 0, 0), kRed);
  EXPECT_EQ(PixelAt(*face, 0, 1, 0), kUncovered);
}

TEST(Gif, MinimumCodeSizeEleven) {
  const auto picture = Object("gif_code_size_11.gif");
  ASSERT_TRUE(picture);
  EXPECT_EQ(Row(*picture, 0, 0), (std::vector<std::uint32_t>{kRed, kGreen, kBlue}));
  EXPECT_EQ(Row(*picture, 0, 1), (std::vector<std::uint32_t>{kWhite, kWhite, kRed}));
}

// A 1 x 1 screen and `frames` empty images after one real one.
std::vector<std::uint8_t> ManyFrames(std::size_t frames) {
  static constexpr std::uint8_t kScreen[] = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 255, 0, 0, 0, 0, 0};
  static constexpr std::uint8_t kRealImage[] = {',', 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 0x01, 0};
  static constexpr std::uint8_t kEmptyImage[] = {',', 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0};
  std::vector<std::uint8_t> gif;
  gif.reserve(sizeof kScreen + sizeof kRealImage + frames * sizeof kEmptyImage + 1);
  auto append = [&gif](ByteView part) { gif.insert(gif.end(), part.begin(), part.end()); };
  append(kScreen);
  append(kRealImage);
  for (std::size_t i = 0; i < frames; ++i) append(kEmptyImage);
  gif.push_back(';');
  return gif;
}

TEST(Gif, FramesAreCapped) {
  // As many frames as allowed decode; one more and the animation is no
  // picture, though a face still takes its first image.
  const auto atCap = DecodeObjectPicture(ManyFrames(kMaxFrames - 1));
  ASSERT_TRUE(atCap);
  EXPECT_EQ(atCap->frames.size(), static_cast<std::size_t>(kMaxFrames));
  EXPECT_EQ(PixelAt(*atCap, kMaxFrames - 1, 0, 0), kRed);
  const auto bytes = ManyFrames(kMaxFrames);
  const auto over = DecodeObjectPicture(bytes);
  EXPECT_FALSE(over);
  EXPECT_STREQ(over.Why(), "GIF: more frames than the picture limits allow");
  const auto face = DecodeFace(bytes);
  ASSERT_TRUE(face);
  EXPECT_EQ(PixelAt(*face, 0, 0, 0), kRed);
}

TEST(Gif, ImagesFarBeyondASmallScreenAreRefused) {
  // A 1 x 20 screen and an image 65535 wide over all its rows: its data
  // runs row after row, so every row would be decoded in full for one pixel
  // of each. That passes what decoding so small a picture may cost; it is
  // refused before any decoding.
  const std::vector<std::uint8_t> gif = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 20, 0, 0x80, 0, 0, 255, 0, 0, 0, 0, 0,
                                         ',', 0, 0, 0, 0, 0xFF, 0xFF, 20, 0, 0, 2, 0, ';'};
  const auto refused = DecodeObjectPicture(gif);
  EXPECT_FALSE(refused);
  EXPECT_STREQ(refused.Why(), "GIF: images reach far beyond the screen");
}

}  // namespace
}  // namespace platform::picture
