// Creating objects and giving them pictures: ids, layers, transparency,
// positions, and bytes that are no picture.
#include <gtest/gtest.h>

#include "recorder.h"

namespace anim_test {
namespace {

// 10 x 10: white ground, a blue square at 2..8, one GIF-transparent pixel at (0, 9).
std::vector<std::uint8_t> Square() {
  auto px = Filled(10, 10, kWhite, 2, 2, 8, 8, kBlue);
  px[9 * 10 + 0] = kClear;
  return MakeGif(10, 10, px);
}

TEST(Objects, IdsCountFromOneAndAreNeverReused) {
  const auto gif = Square();
  AnimationBox box(50, 50, 0, PictureDrawMode::TopLeft, nullptr);
  ObjectTemplate brief = Template(gif);
  brief.existTime = 10;
  EXPECT_EQ(box.CreateObject(Template(gif), 0, 0, true, 0), 1);
  EXPECT_EQ(box.CreateObject(brief, 0, 0, true, 0), 2);
  box.TimerPass(10);
  EXPECT_FALSE(box.ObjectExists(2));
  EXPECT_EQ(box.CreateObject(Template(gif), 0, 0, true, 20), 3);
  EXPECT_TRUE(box.ObjectExists(1));
  EXPECT_TRUE(box.ObjectExists(3));
  for (ObjectId absent : {0, -1, 2, 4}) EXPECT_FALSE(box.ObjectExists(absent)) << absent;
  // A template without a picture still makes an object.
  EXPECT_EQ(box.CreateObject(Template({}), 0, 0, true, 20), 4);
  EXPECT_FALSE(box.Info(4)->hasPicture);
}

TEST(Objects, ANewObjectGoesAboveItsLayerAndBelowHigherOnes) {
  const auto gif = Square();
  AnimationBox box(50, 50, 0, PictureDrawMode::TopLeft, nullptr);
  for (int layer : {0, 2, 1, 0, 2, -1, 1}) {
    ObjectTemplate t = Template(gif);
    t.layer = layer;
    box.CreateObject(t, 0, 0, true, 0);
  }
  // layers: 1:0 2:2 3:1 4:0 5:2 6:-1 7:1
  EXPECT_EQ(box.DrawingOrder(), (std::vector<ObjectId>{6, 1, 4, 3, 7, 2, 5}));
  // The topmost one is hit and drawn.
  EXPECT_EQ(box.HitTest(5, 5), 5);
}

struct TransparencyCase {
  const char* name;
  bool autoGet;
  std::optional<platform::anim::Colour> ownColour;
  bool groundShows, squareShows;
};

class TemplateTransparency : public ::testing::TestWithParam<TransparencyCase> {};

TEST_P(TemplateTransparency, AppliesToTheObject) {
  const auto& c = GetParam();
  const auto gif = Square();
  ObjectTemplate t = Template(gif);
  t.topLeftPixelTransparent = c.autoGet;
  t.transparentColor = c.ownColour;
  AnimationBox box(20, 20, 0x000000, PictureDrawMode::TopLeft, nullptr);
  const ObjectId id = box.CreateObject(t, 5, 5, true, 0);
  EXPECT_EQ(box.HitTest(5 + 0, 5 + 0) == id, c.groundShows);
  EXPECT_EQ(PixelAt(box, 5, 5) == kWhite, c.groundShows);
  EXPECT_EQ(box.HitTest(5 + 4, 5 + 4) == id, c.squareShows);
  EXPECT_EQ(PixelAt(box, 9, 9) == kBlue, c.squareShows);
  // The GIF's own transparent pixel is never drawn or hit.
  EXPECT_EQ(box.HitTest(5 + 0, 5 + 9), 0);
  EXPECT_EQ(PixelAt(box, 5, 14), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Objects, TemplateTransparency,
    ::testing::Values(TransparencyCase{"none", false, std::nullopt, true, true},
                      TransparencyCase{"topLeft", true, std::nullopt, false, true},
                      TransparencyCase{"topLeftBeforeOwnColour", true, 0xFF0000, false, true},
                      TransparencyCase{"ownWhite", false, 0xFFFFFF, false, true},
                      TransparencyCase{"ownBlue", false, 0xFF0000, true, false},  // 0x00BBGGRR
                      TransparencyCase{"ownUnused", false, 0x00FF00, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

struct KeyCase {
  const char* name;
  std::optional<platform::anim::Colour> colour;
  bool groundShows, squareShows;
};

class PictureTransparency : public ::testing::TestWithParam<KeyCase> {};

TEST_P(PictureTransparency, KeysOnlyWhatTheCallSays) {
  const auto& c = GetParam();
  const auto gif = Square();
  // The template's own keying plays no part in a new picture.
  ObjectTemplate t = Template(gif);
  t.topLeftPixelTransparent = true;
  AnimationBox box(20, 20, 0x000000, PictureDrawMode::TopLeft, nullptr);
  const ObjectId id = box.CreateObject(t, 5, 5, true, 0);
  box.SetObjectPicture(id, View(gif), c.colour, 0);
  EXPECT_EQ(box.HitTest(5, 5) == id, c.groundShows);
  EXPECT_EQ(PixelAt(box, 5, 5) == kWhite, c.groundShows);
  EXPECT_EQ(box.HitTest(9, 9) == id, c.squareShows);
  EXPECT_EQ(box.HitTest(5, 14), 0);  // the GIF's own transparency stays
}

INSTANTIATE_TEST_SUITE_P(Objects, PictureTransparency,
                         ::testing::Values(KeyCase{"omitted", std::nullopt, true, true},
                                           KeyCase{"minusOne", -1, true, true},
                                           KeyCase{"topLeft", -2, false, true},
                                           KeyCase{"white", 0xFFFFFF, false, true},
                                           KeyCase{"blue", 0xFF0000, true, false},
                                           KeyCase{"red", 0x0000FF, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Objects, TopLeftKeyUsesThatPixelsColourEvenWhenItIsGifTransparent) {
  auto px = Filled(6, 6, kWhite, 2, 2, 4, 4, kBlue);
  px[0] = kClear;  // its RGB in the file is kClearRgb
  px[1] = kClearRgb;  // an opaque pixel of that same colour
  const auto gif = MakeGif(6, 6, px);
  AnimationBox box(10, 10, 0x000000, PictureDrawMode::TopLeft, nullptr);
  const ObjectId id = box.CreateObject(Template(gif), 0, 0, true, 0);
  EXPECT_EQ(box.HitTest(1, 0), id);
  box.SetObjectPicture(id, View(gif), platform::anim::kTopLeftPixelColour, 0);
  EXPECT_EQ(box.HitTest(1, 0), 0);
  EXPECT_EQ(box.HitTest(2, 0), id);  // white stays
}

TEST(Objects, ANewPictureKeepsTheTopLeftAndTurnsByThePresentAngle) {
  const auto hand = SecondHandGif();
  const auto small = MakeGif(40, 40, Filled(40, 40, kWhite, 19, 0, 21, 20, kRed));
  Recorder events;
  AnimationBox box(300, 300, 0x000000, PictureDrawMode::TopLeft, &events);
  const ObjectId id = box.CreateObject(HandTemplate(hand), 0, 0, true, 0);
  box.SetObjectAngle(id, 90);
  const auto turned = *box.Info(id);
  box.SetObjectPicture(id, View(small), 0xFFFFFF, 0);
  const auto after = *box.Info(id);
  EXPECT_EQ(after.left, turned.left);
  EXPECT_EQ(after.top, turned.top);
  EXPECT_EQ(after.width, 40);
  EXPECT_EQ(after.angle, 90);
  // Turned to point right: the line runs from the middle to the right edge.
  EXPECT_EQ(box.HitTest(after.left + 30, after.top + 19), id);
  EXPECT_EQ(box.HitTest(after.left + 19, after.top + 5), 0);
  // The old hand's area was repainted: nothing of it is left.
  EXPECT_EQ(PixelAt(box, 240, 152), 0u);
}

TEST(Objects, BytesThatAreNoPictureLeaveTheObjectBareButInPlace) {
  const auto hand = SecondHandGif();
  const std::vector<std::uint8_t> junk = {'G', 'I', 'F', '8', '9', 'a', 1, 2, 3};
  const std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', 13, 10, 26, 10, 0, 0};
  for (const auto& bytes : {std::vector<std::uint8_t>{}, junk, png}) {
    AnimationBox box(300, 300, 0x000000, PictureDrawMode::TopLeft, nullptr);
    const ObjectId id = box.CreateObject(HandTemplate(hand), 7, 9, true, 0);
    box.SetObjectAngle(id, 45);
    const auto before = *box.Info(id);
    box.SetObjectPicture(id, View(bytes), 0xFFFFFF, 0);
    const auto info = *box.Info(id);
    EXPECT_FALSE(info.hasPicture);
    EXPECT_EQ(info.angle, 45);
    EXPECT_EQ(info.left, before.left);
    EXPECT_EQ(info.top, before.top);
    EXPECT_FALSE(box.AutoRotateObject(id, 6, 1000, std::nullopt, 60000, 0));
    for (int y = 0; y < 300; y += 3)
      for (int x = 0; x < 300; x += 3) ASSERT_EQ(box.HitTest(x, y), 0);
    EXPECT_TRUE(std::all_of(box.Pixels(), box.Pixels() + 300 * 300, [](std::uint32_t p) { return p == 0xFF000000u; }));
  }
}

TEST(Objects, SetObjectPictureOnNoObjectChangesNothing) {
  const auto gif = Square();
  Recorder events;
  AnimationBox box(20, 20, 0x000000, PictureDrawMode::TopLeft, &events);
  for (ObjectId id : {0, -1, 5}) box.SetObjectPicture(id, View(gif), std::nullopt, 0);
  EXPECT_TRUE(box.DrawingOrder().empty());
  EXPECT_TRUE(events.invalidated.empty());
}

TEST(Objects, TemplateBytesChangedInPlaceAreDecodedAnew) {
  auto gif = MakeGif(4, 4, Filled(4, 4, kBlue, 0, 0, 0, 0, kBlue));
  const auto red = MakeGif(4, 4, Filled(4, 4, kRed, 0, 0, 0, 0, kRed));
  ASSERT_EQ(gif.size(), red.size());
  AnimationBox box(10, 10, 0x000000, PictureDrawMode::TopLeft, nullptr);
  const ObjectTemplate t = Template(gif);
  box.CreateObject(t, 0, 0, true, 0);
  std::copy(red.begin(), red.end(), gif.begin());  // same block, other picture
  box.CreateObject(t, 5, 5, true, 0);
  EXPECT_EQ(PixelAt(box, 1, 1), kBlue);
  EXPECT_EQ(PixelAt(box, 6, 6), kRed);
}

TEST(Objects, PositionsFarOffTheBoxAreHarmless) {
  const auto hand = SecondHandGif();
  AnimationBox box(300, 300, 0x000000, PictureDrawMode::TopLeft, nullptr);
  const int far = std::numeric_limits<int>::max(), near = std::numeric_limits<int>::min();
  for (auto [x, y] : {std::pair{far, far}, std::pair{near, near}, std::pair{far, near}, std::pair{-200, 100}}) {
    const ObjectId id = box.CreateObject(HandTemplate(hand), x, y, true, 0);
    for (int a = 0; a < 360; a += 45) box.SetObjectAngle(id, a);
    ASSERT_TRUE(box.AutoRotateObject(id, 6, 1000, std::nullopt, 3000, 0));
  }
  for (std::int64_t t = 1000; t <= 3000; t += 1000) box.TimerPass(t);
  EXPECT_EQ(box.HitTest(0, 0), 0);
  EXPECT_EQ(box.HitTest(-5, 400), 0);
  EXPECT_EQ(box.HitTest(299, 299), 0);
}

// A picture within the decoder's limits whose turned size is beyond them:
// it is not drawn at that angle, but it is still the object's picture.
// Only what lands in the box is turned, so a picture whose whole turn would
// be far too big to hold (about 51 M pixels at 45 degrees) is still drawn.
TEST(Objects, AHugeTurnIsDrawnWhereItLandsInTheBox) {
  const int w = 8000, h = 2100;  // 16.8 M pixels
  const auto gif = MakeGif(w, h, Filled(w, h, kRed, 0, 0, 0, 0, kRed));
  AnimationBox box(300, 300, 0x000000, PictureDrawMode::TopLeft, nullptr);
  ObjectTemplate t = Template(gif);
  t.turnsWithAngle = true;
  const ObjectId id = box.CreateObject(t, -4000, -1000, true, 0);
  ASSERT_TRUE(box.Info(id)->hasPicture);
  EXPECT_EQ(box.HitTest(10, 10), id);
  box.SetObjectAngle(id, 45);
  EXPECT_TRUE(box.Info(id)->hasPicture);
  EXPECT_EQ(box.Info(id)->width, 7142);  // the whole turned extent, as ever
  EXPECT_EQ(box.HitTest(10, 10), id);
  EXPECT_EQ(PixelAt(box, 10, 10), kRed);
  box.SetObjectAngle(id, 90);  // an exact quarter turn has the picture's own size
  EXPECT_EQ(box.Info(id)->width, h);
  EXPECT_EQ(box.HitTest(10, 10), id);
}

}  // namespace
}  // namespace anim_test
