// Angles and turned pictures: folding, the centre that must not drift, and
// turns made from the unturned picture.
#include <gtest/gtest.h>

#include "recorder.h"

namespace anim_test {
namespace {

struct Centre {
  int x, y;
  bool operator==(const Centre&) const = default;
};

Centre CentreOf(const AnimationBox& box, ObjectId id) {
  const auto info = box.Info(id);
  return {info->left + info->width / 2, info->top + info->height / 2};
}

class HandBox : public ::testing::Test {
 protected:
  std::vector<std::uint8_t> hand = SecondHandGif();
  Recorder events;
  AnimationBox box{300, 300, 0x000000, PictureDrawMode::TopLeft, &events};
  ObjectId id = box.CreateObject(HandTemplate(hand), 0, 0, true, 0);
};

TEST_F(HandBox, AnglesAreFoldedModulo360) {
  const struct {
    int given, stored;
  } cases[] = {{45, 45}, {360, 0}, {405, 45}, {719, 359}, {-90, 270}, {-720, 0}, {-1, 359}, {2147483647, 127}};
  for (const auto& c : cases) {
    box.SetObjectAngle(id, c.given);
    EXPECT_EQ(box.Info(id)->angle, c.stored) << c.given;
  }
}

TEST_F(HandBox, AnEqualAngleChangesAndRedrawsNothing) {
  box.SetObjectAngle(id, 30);
  events.invalidated.clear();
  const auto before = *box.Info(id);
  box.SetObjectAngle(id, 390);
  EXPECT_TRUE(events.invalidated.empty());
  EXPECT_EQ(box.Info(id)->left, before.left);
  box.SetObjectAngle(999, 10);  // no such object
  EXPECT_TRUE(events.invalidated.empty());
}

TEST_F(HandBox, TheCentreNeverDriftsOverThousandsOfTurns) {
  ASSERT_EQ(CentreOf(box, id), (Centre{150, 150}));
  for (int i = 1; i <= 5000; ++i) {
    box.SetObjectAngle(id, (i * 37) % 360);
    ASSERT_EQ(CentreOf(box, id), (Centre{150, 150})) << "turn " << i;
  }
  // Stepping through every degree, the way a rotation goes.
  for (int a = 0; a < 720; ++a) {
    box.SetObjectAngle(id, a);
    ASSERT_EQ(CentreOf(box, id), (Centre{150, 150})) << a;
  }
}

TEST_F(HandBox, ATurnIsMadeFromTheUnturnedPicture) {
  for (int i = 1; i <= 200; ++i) box.SetObjectAngle(id, i * 7);
  box.SetObjectAngle(id, 30);

  AnimationBox fresh(300, 300, 0x000000, PictureDrawMode::TopLeft, nullptr);
  const ObjectId other = fresh.CreateObject(HandTemplate(hand), 0, 0, true, 0);
  fresh.SetObjectAngle(other, 30);
  ASSERT_EQ(box.Info(id)->left, fresh.Info(other)->left);
  ASSERT_EQ(box.Info(id)->width, fresh.Info(other)->width);
  EXPECT_TRUE(std::equal(box.Pixels(), box.Pixels() + 300 * 300, fresh.Pixels()));
}

TEST_F(HandBox, TurnedEdgesAreSmooth) {
  box.SetObjectAngle(id, 30);
  int blended = 0, red = 0;
  for (int y = 0; y < 300; ++y) {
    for (int x = 0; x < 300; ++x) {
      const std::uint32_t p = PixelAt(box, x, y);
      if (p == 0xFF0000) ++red;
      else if (p != 0) ++blended;
    }
  }
  EXPECT_GT(blended, 50);  // partly covered pixels along both sides of the line
  EXPECT_GT(blended + red, 150);
  // The tip of the hand has moved clockwise: right of the pivot, above it.
  EXPECT_EQ(box.HitTest(150, 60), 0);
  EXPECT_EQ(box.HitTest(182, 99), id);  // (153, 90) turned by 30 degrees about (150, 150)
}

TEST(Turning, RightAnglesMovePixelsExactly) {
  // 6 x 4, every pixel its own colour, no transparency.
  std::vector<std::uint32_t> px(24);
  for (int i = 0; i < 24; ++i) px[i] = 0x101010u * (i + 1) & 0xFFFFFF;
  const auto gif = MakeGif(6, 4, px);
  ObjectTemplate t = Template(gif);
  t.turnsWithAngle = true;
  AnimationBox box(12, 12, 0x000000, PictureDrawMode::TopLeft, nullptr);
  const ObjectId id = box.CreateObject(t, 2, 3, true, 0);  // centre (5, 5)

  box.SetObjectAngle(id, 90);
  auto info = *box.Info(id);
  EXPECT_EQ(info.width, 4);
  EXPECT_EQ(info.height, 6);
  EXPECT_EQ(info.left, 3);  // 5 - 4 / 2
  EXPECT_EQ(info.top, 2);   // 5 - 6 / 2
  // Clockwise: source (sx, sy) lands on (h - 1 - sy, sx).
  for (int sy = 0; sy < 4; ++sy)
    for (int sx = 0; sx < 6; ++sx)
      ASSERT_EQ(PixelAt(box, info.left + (3 - sy), info.top + sx), px[sy * 6 + sx]) << sx << "," << sy;

  box.SetObjectAngle(id, 180);
  info = *box.Info(id);
  EXPECT_EQ(info.left, 2);
  EXPECT_EQ(info.top, 3);
  for (int sy = 0; sy < 4; ++sy)
    for (int sx = 0; sx < 6; ++sx) ASSERT_EQ(PixelAt(box, 2 + (5 - sx), 3 + (3 - sy)), px[sy * 6 + sx]);
}

TEST(Turning, WithoutRotateFollowOnlyTheAngleIsStored) {
  const auto hand = SecondHandGif();
  ObjectTemplate t = HandTemplate(hand);
  t.turnsWithAngle = false;
  Recorder events;
  AnimationBox box(300, 300, 0x000000, PictureDrawMode::TopLeft, &events);
  const ObjectId id = box.CreateObject(t, 0, 0, true, 0);
  events.invalidated.clear();
  box.SetObjectAngle(id, 90);
  EXPECT_EQ(box.Info(id)->angle, 90);
  EXPECT_EQ(box.Info(id)->left, 0);
  EXPECT_TRUE(events.invalidated.empty());
  EXPECT_EQ(box.HitTest(152, 60), id);
  // Starting a rotation switches following on: the picture turns about its centre now.
  ASSERT_TRUE(box.AutoRotateObject(id, 6, 1000, std::nullopt, 60000, 0));
  EXPECT_TRUE(box.Info(id)->turnsWithAngle);
  EXPECT_EQ(box.HitTest(152, 60), 0);
  EXPECT_EQ(box.HitTest(240, 152), id);
  EXPECT_EQ(CentreOf(box, id), (Centre{150, 150}));
}

TEST(Turning, AnObjectWithoutPictureKeepsItsAngleForTheNextPicture) {
  const auto hand = SecondHandGif();
  AnimationBox box(300, 300, 0x000000, PictureDrawMode::TopLeft, nullptr);
  const ObjectId id = box.CreateObject(HandTemplate({}), 20, 30, true, 0);
  box.SetObjectAngle(id, 90);
  EXPECT_EQ(box.Info(id)->angle, 90);
  EXPECT_EQ(box.Info(id)->left, 20);
  // The picture comes turned by the present angle, its top-left where the object is.
  box.SetObjectPicture(id, View(hand), 0xFFFFFF, 0);
  EXPECT_EQ(box.Info(id)->left, 20);
  EXPECT_EQ(box.Info(id)->top, 30);
  EXPECT_EQ(box.HitTest(20 + 240, 30 + 152), id);
  EXPECT_EQ(box.HitTest(20 + 152, 30 + 60), 0);
}

}  // namespace
}  // namespace anim_test
