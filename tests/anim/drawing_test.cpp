// The composed image: background colour and picture in each draw mode,
// objects over it, and the areas reported as changed.
#include <gtest/gtest.h>

#include "recorder.h"

namespace anim_test {
namespace {

// Copies the image out so that two boxes can be compared with one EXPECT_EQ. Two pointers in the
// braces select the vector's range constructor.
std::vector<std::uint32_t> Picture(const AnimationBox& box) {
  return {box.Pixels(), box.Pixels() + box.width() * box.height()};
}

TEST(Background, TheColourAloneIsOpaqueRgb) {
  // The box takes red in the low byte, but its pixels hold red above green and blue, so C0B0A0
  // comes back as A0B0C0 under an alpha of FF.
  AnimationBox box(3, 2, 0x00C0B0A0, PictureDrawMode::Stretched, nullptr);  // 0x00BBGGRR
  for (int i = 0; i < 6; ++i) EXPECT_EQ(box.Pixels()[i], 0xFFA0B0C0u);
  EXPECT_TRUE(box.BackgroundPicture().absent());
}

// The stored bytes are kept apart from the decoded picture: junk must read back unchanged although
// nothing can be drawn from it.
TEST(Background, StoredBytesReadBackExactlyWhetherOrNotTheyDecode) {
  const auto face = MakeGif(2, 2, std::vector<std::uint32_t>{kRed, kBlue, kGreen, kWhite});
  const std::vector<std::uint8_t> junk = {'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c'};
  for (const auto& bytes : {face, junk}) {
    AnimationBox box(4, 4, 0x000000, PictureDrawMode::TopLeft, nullptr);
    box.SetBackgroundPicture(View(bytes));
    const auto back = box.BackgroundPicture();
    ASSERT_EQ(back.size(), bytes.size());
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), back.data()));
    // A different address shows that the box hands back its own copy, not the caller's block.
    EXPECT_NE(back.data(), bytes.data());
  }
  AnimationBox box(4, 4, 0x000000, PictureDrawMode::TopLeft, nullptr);
  box.SetBackgroundPicture(View(junk));
  EXPECT_EQ(PixelAt(box, 1, 1), 0u);  // no picture: the colour
  // The same box goes from junk to a face to nothing, so a failed decode must not block the next
  // picture, and an empty view must remove the face.
  box.SetBackgroundPicture(View(face));
  EXPECT_EQ(PixelAt(box, 1, 1), kWhite);
  box.SetBackgroundPicture({});
  EXPECT_TRUE(box.BackgroundPicture().absent());
  EXPECT_EQ(PixelAt(box, 1, 1), 0u);
}

// A 2 x 2 face of four colours in a 5 x 5 box whose colour is grey.
TEST(Background, DrawModesPlaceTheFace) {
  // Grey has three equal bytes, so the same number serves as the box's 0x00BBGGRR colour and as an
  // expected 0x00RRGGBB pixel.
  const std::uint32_t g = 0x808080;
  const auto face = MakeGif(2, 2, std::vector<std::uint32_t>{kRed, kBlue, kGreen, kWhite});
  const struct {
    PictureDrawMode mode;
    std::vector<std::uint32_t> expected;
  } cases[] = {
      {PictureDrawMode::TopLeft, {kRed, kBlue, g, g, g,  kGreen, kWhite, g, g, g,  g, g, g, g, g,  g, g, g, g, g,  g, g, g, g, g}},
      {PictureDrawMode::Centred, {g, g, g, g, g,  g, kRed, kBlue, g, g,  g, kGreen, kWhite, g, g,  g, g, g, g, g,  g, g, g, g, g}},
      {PictureDrawMode::Tiled, {kRed, kBlue, kRed, kBlue, kRed,  kGreen, kWhite, kGreen, kWhite, kGreen,
           kRed, kBlue, kRed, kBlue, kRed,  kGreen, kWhite, kGreen, kWhite, kGreen,
           kRed, kBlue, kRed, kBlue, kRed}},
  };
  // Centring a 2-pixel face in 5 leaves 3 over; the expected image has it start at 3 / 2 = 1, with
  // the odd pixel to the right and below. Tiling cuts the third copy in half at both far edges.
  for (const auto& c : cases) {
    AnimationBox box(5, 5, 0x808080, c.mode, nullptr);
    box.SetBackgroundPicture(View(face));
    std::vector<std::uint32_t> got;
    // The alpha byte is masked off because the expected colours are written without one.
    for (int i = 0; i < 25; ++i) got.push_back(box.Pixels()[i] & 0xFFFFFF);
    EXPECT_EQ(got, c.expected) << "mode " << static_cast<int>(c.mode);
  }
}

TEST(Background, StretchingToTheSameSizeIsPixelForPixel) {
  std::vector<std::uint32_t> px(30 * 20);
  // Pixel 1 is 0x030507, or 197895, which the fold below turns into 95, grey 0x5F5F5F. Neighbours
  // in a row differ, so a shift by one pixel would show.
  for (int i = 0; i < 600; ++i) px[i] = (i * 0x030507) & 0xFFFFFF;
  // At most 255 colours: fold the pattern.
  for (auto& p : px) p = p % 200 * 0x010101;
  const auto face = MakeGif(30, 20, px);
  AnimationBox box(30, 20, 0x000000, PictureDrawMode::Stretched, nullptr);
  box.SetBackgroundPicture(View(face));
  for (int i = 0; i < 600; ++i) ASSERT_EQ(box.Pixels()[i] & 0xFFFFFF, px[i]) << i;
}

TEST(Background, StretchingIsSmooth) {
  // Left half red, right half blue, 4 x 2 stretched to 40 x 10 and shrunk to 2 x 1.
  const auto face = MakeGif(4, 2, std::vector<std::uint32_t>{kRed, kRed, kBlue, kBlue, kRed, kRed, kBlue, kBlue});
  AnimationBox wide(40, 10, 0x000000, PictureDrawMode::Stretched, nullptr);
  wide.SetBackgroundPicture(View(face));
  EXPECT_EQ(PixelAt(wide, 0, 0), kRed);
  EXPECT_EQ(PixelAt(wide, 39, 9), kBlue);
  // Column 20 of 40 is the first one right of the seam between red and blue. Taking the nearest
  // source pixel would give pure blue here, so a mixed colour proves blending.
  const std::uint32_t middle = PixelAt(wide, 20, 5);
  EXPECT_NE(middle, kRed);
  EXPECT_NE(middle, kBlue);
  EXPECT_EQ(middle & 0x00FF00, 0u);  // a blend of the two, nothing else
  AnimationBox narrow(2, 1, 0x000000, PictureDrawMode::Stretched, nullptr);
  narrow.SetBackgroundPicture(View(face));
  // When shrinking, each of the two columns covers two source columns of one colour, so the result
  // stays pure.
  EXPECT_EQ(PixelAt(narrow, 0, 0), kRed);
  EXPECT_EQ(PixelAt(narrow, 1, 0), kBlue);
}

TEST(Background, TransparentFacePixelsShowTheColour) {
  const auto face = MakeGif(2, 1, std::vector<std::uint32_t>{kClear, kRed});
  for (PictureDrawMode mode :
       {PictureDrawMode::TopLeft, PictureDrawMode::Stretched, PictureDrawMode::Centred, PictureDrawMode::Tiled}) {
    // The box is exactly as large as the face, so all four modes must place it alike and only the
    // handling of the clear pixel is tested.
    AnimationBox box(2, 1, 0x00FF00, mode, nullptr);
    box.SetBackgroundPicture(View(face));
    EXPECT_EQ(PixelAt(box, 0, 0), kGreen) << static_cast<int>(mode);
    EXPECT_EQ(PixelAt(box, 1, 0), kRed) << static_cast<int>(mode);
  }
}

TEST(Composing, ObjectsAreDrawnInOrderOverTheBackground) {
  // The rectangle from 0 to 0 is empty, so this face is plain green.
  const auto face = MakeGif(10, 10, Filled(10, 10, kGreen, 0, 0, 0, 0, kGreen));
  const auto red = MakeGif(4, 4, Filled(4, 4, kWhite, 1, 1, 3, 3, kRed));
  const auto blue = MakeGif(4, 4, Filled(4, 4, kWhite, 1, 1, 3, 3, kBlue));
  AnimationBox box(10, 10, 0x000000, PictureDrawMode::Stretched, nullptr);
  box.SetBackgroundPicture(View(face));
  ObjectTemplate t = Template(red);
  t.topLeftPixelTransparent = true;
  box.CreateObject(t, 0, 0, true, 0);
  t.picture = View(blue);
  // One pixel further down and right: the red square covers 1 and 2 on both axes, the blue one 2
  // and 3. They meet at (2, 2), while (1, 1) lies under the blue picture's keyed corner and must
  // still show red.
  box.CreateObject(t, 1, 1, true, 0);
  EXPECT_EQ(PixelAt(box, 1, 1), kRed);
  EXPECT_EQ(PixelAt(box, 2, 2), kBlue);  // the later one on top
  EXPECT_EQ(PixelAt(box, 0, 0), kGreen);  // keyed white shows the face
  EXPECT_EQ(PixelAt(box, 4, 4), kGreen);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(box.Pixels()[i] >> 24, 0xFFu);
}

TEST(Composing, OneSecondHandStepRepaintsOnlyAStrip) {
  const auto hand = SecondHandGif();
  Recorder events;
  AnimationBox box(300, 300, 0x000000, PictureDrawMode::Stretched, &events);
  const ObjectId id = box.CreateObject(HandTemplate(hand), 0, 0, true, 0);
  ASSERT_TRUE(box.AutoRotateObject(id, 6, 1000, std::nullopt, 60000, 0));
  // Stops at 59000, before the 60000 given to the rotation, so that each pass is an ordinary step.
  for (std::int64_t t = 1000; t <= 59000; t += 1000) {
    // Cleared before each pass, so the area measured belongs to one step and not to the creation
    // of the object.
    events.invalidated.clear();
    box.TimerPass(t);
    ASSERT_FALSE(events.invalidated.empty());
    // The old and the new line with their soft edges, in bands along the
    // line; the face is 90000.
    EXPECT_LT(events.InvalidatedArea(), 2500) << t;
    // A single rectangle around a long slanted line would be nearly as large as its square. The
    // limit of 100 on each side forces several small ones.
    for (const auto& r : events.invalidated) {
      EXPECT_GE(r.left, 0);
      EXPECT_LE(r.right, 300);
      EXPECT_LE(r.width(), 100);
      EXPECT_LE(r.height(), 100);
    }
  }
}

// Whatever happened before, the image equals one composed afresh from the
// same objects where they ended up.
TEST(Composing, ChangedAreasAddUpToAFreshImage) {
  const auto face = MakeGif(30, 30, Filled(30, 30, kGreen, 5, 5, 25, 25, kBlue));
  const auto hand = MakeGif(60, 60, Filled(60, 60, kWhite, 29, 5, 31, 30, kRed));
  std::vector<TestFrame> frames;
  std::vector<std::vector<std::uint8_t>> frameGifs;  // each frame as a picture of its own
  for (int i = 0; i < 4; ++i) {
    // The bar moves by its own width, from 2..6 to 6..10 and so on, so successive bars never
    // overlap, and an old one left behind would show beside the new one.
    frames.push_back({Filled(20, 12, kWhite, 2 + i * 4, 1, 6 + i * 4, 12, 0x202020u * (i + 1)), 100});
    frameGifs.push_back(MakeGif(20, 12, frames.back().rgb));
  }
  const auto chime = MakeGif(20, 12, frames);

  AnimationBox box(80, 70, 0x102030, PictureDrawMode::Stretched, nullptr);
  box.SetBackgroundPicture(View(face));
  const ObjectTemplate hands = HandTemplate(hand);
  ObjectTemplate anim = Template(chime);
  anim.topLeftPixelTransparent = true;
  anim.playsAnimation = true;
  const ObjectId h1 = box.CreateObject(hands, 10, 5, true, 0);
  // Both hands share one place: the first is set to 100 degrees and stays, while the second turns
  // over it.
  const ObjectId h2 = box.CreateObject(hands, 10, 5, true, 0);
  box.CreateObject(anim, 30, 40, true, 0);
  // Starts above and left of the box, so its changed areas have to be clipped.
  box.CreateObject(anim, -5, -3, true, 0);
  box.SetObjectAngle(h1, 100);
  ASSERT_TRUE(box.AutoRotateObject(h2, 13, 50, std::nullopt, std::nullopt, 0));
  for (std::int64_t t = 0; t <= 1230; t += 10) box.TimerPass(t);

  AnimationBox fresh(80, 70, 0x102030, PictureDrawMode::Stretched, nullptr);
  fresh.SetBackgroundPicture(View(face));
  // Creating the objects in drawing order keeps the same ones on top where they overlap.
  for (ObjectId id : box.DrawingOrder()) {
    const auto info = *box.Info(id);
    ObjectTemplate t = hands;
    // Only the animations have more than one frame. A still GIF of the frame now showing replaces
    // each, so the fresh box needs no TimerPass to reach it.
    if (info.frameCount > 1) {
      t = Template(frameGifs[info.frame]);
      t.topLeftPixelTransparent = true;
    }
    t.angle = info.angle;
    fresh.CreateObject(t, info.left, info.top, true, 0);
  }
  EXPECT_EQ(Picture(box), Picture(fresh));
}

}  // namespace
}  // namespace anim_test
