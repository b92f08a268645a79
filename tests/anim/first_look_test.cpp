// Before anything looks at a box, its pictures wait as bytes: the image,
// the objects and the reports must come out as if each had been drawn at
// once.
#include <gtest/gtest.h>

#include <algorithm>

#include "recorder.h"

namespace anim_test {
namespace {

std::vector<std::uint32_t> Image(const AnimationBox& box) {
  return {box.Pixels(), box.Pixels() + box.width() * box.height()};
}

struct Scene {
  std::vector<std::uint8_t> designFace = MakeGif(40, 40, Filled(40, 40, kGreen, 5, 5, 30, 30, kBlue));
  std::vector<std::uint8_t> skinFace = MakeGif(40, 40, Filled(40, 40, kWhite, 10, 0, 20, 40, 0x808080));
  std::vector<std::uint8_t> designHand = MakeGif(40, 40, Filled(40, 40, kWhite, 19, 2, 21, 20, kBlue));
  std::vector<std::uint8_t> skinHand = MakeGif(40, 40, Filled(40, 40, kWhite, 19, 5, 22, 20, kGreen));
  std::vector<std::uint8_t> otherHand = MakeGif(40, 40, Filled(40, 40, kWhite, 18, 0, 22, 20, kRed));
};

// What the clock's start does: a face and three objects from the window's
// definition, then the skin's face and pictures for two of them, angles.
// `lookFirst` reads the image before anything else, so that everything is
// decoded and drawn at once, as after the first paint.
std::vector<std::uint32_t> Start(const Scene& s, bool lookFirst) {
  AnimationBox box(40, 40, 0x000000, PictureDrawMode::TopLeft, nullptr);
  if (lookFirst) box.Pixels();
  box.SetBackgroundPicture(View(s.designFace));
  ObjectTemplate hand = HandTemplate(s.designHand);
  hand.angle = 30;
  const ObjectId a = box.CreateObject(hand, 0, 0, true, 0);
  const ObjectId b = box.CreateObject(hand, 0, 0, true, 0);
  const ObjectId c = box.CreateObject(HandTemplate(s.otherHand), 0, 0, true, 0);
  box.SetBackgroundPicture(View(s.skinFace));
  box.SetObjectPicture(a, View(s.skinHand), 0xFFFFFF, 0);
  box.SetObjectAngle(a, 90);
  box.SetObjectPicture(b, View(s.skinHand), 0xFFFFFF, 0);
  box.SetObjectAngle(c, 180);
  return Image(box);
}

TEST(FirstLook, ThePictureIsTheSameWhetherDrawnAtOnceOrAtTheFirstLook) {
  const Scene s;
  const auto atOnce = Start(s, true), atFirstLook = Start(s, false);
  EXPECT_EQ(atFirstLook, atOnce);
  EXPECT_NE(std::count(atFirstLook.begin(), atFirstLook.end(), 0xFF00FF00u), 0) << "a skin hand is drawn";
  EXPECT_NE(std::count(atFirstLook.begin(), atFirstLook.end(), 0xFFFF0000u), 0) << "the turned template hand is drawn";
  EXPECT_EQ(std::count(atFirstLook.begin(), atFirstLook.end(), 0xFF0000FFu), 0) << "nothing of the design pictures";
}

TEST(FirstLook, QueriesBeforeTheFirstLookSeeThePicture) {
  const Scene s;
  for (int ask = 0; ask < 3; ++ask) {
    AnimationBox box(40, 40, 0x000000, PictureDrawMode::TopLeft, nullptr);
    ObjectTemplate hand = HandTemplate(s.designHand);
    const ObjectId id = box.CreateObject(hand, 0, 0, true, 0);
    switch (ask) {
      case 0: {
        const auto info = box.Info(id);
        ASSERT_TRUE(info);
        EXPECT_TRUE(info->hasPicture);
        EXPECT_EQ(info->width, 40);
        break;
      }
      case 1: EXPECT_EQ(box.HitTest(20, 10), id); break;
      default: EXPECT_TRUE(box.AutoRotateObject(id, 90, 100, std::nullopt, std::nullopt, 0)); break;
    }
  }
}

TEST(FirstLook, TheTemplateBytesAreTakenWhenTheObjectIsMade) {
  const Scene s;
  std::vector<std::uint8_t> bytes = s.designHand;
  AnimationBox box(40, 40, 0x000000, PictureDrawMode::TopLeft, nullptr);
  box.CreateObject(HandTemplate(bytes), 0, 0, true, 0);
  std::fill(bytes.begin(), bytes.end(), 0);  // the template's block now holds no picture
  EXPECT_EQ(PixelAt(box, 20, 10), kBlue);
}

TEST(FirstLook, TheListenerIsToldOnceOfTheWholeBoxThenOfWhatChanges) {
  const Scene s;
  Recorder events;
  AnimationBox box(40, 40, 0x000000, PictureDrawMode::TopLeft, &events);
  box.SetBackgroundPicture(View(s.designFace));
  const ObjectId id = box.CreateObject(HandTemplate(s.designHand), 0, 0, true, 0);
  box.SetObjectPicture(id, View(s.skinHand), 0xFFFFFF, 0);
  ASSERT_EQ(events.invalidated.size(), 1u);
  EXPECT_EQ(events.InvalidatedArea(), 40 * 40);
  box.Pixels();
  events.invalidated.clear();
  box.SetObjectAngle(id, 90);
  EXPECT_GT(events.InvalidatedArea(), 0);
  EXPECT_LT(events.InvalidatedArea(), 40 * 40);
}

}  // namespace
}  // namespace anim_test
