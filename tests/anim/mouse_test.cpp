// Hit testing and the mouse events, with the object the left button went
// down on (-1 for a press on nothing, 0 with the button up).
#include <gtest/gtest.h>

#include "recorder.h"

namespace anim_test {
namespace {

using platform::anim::Button;
using Events = std::vector<std::string>;

class Mouse : public ::testing::Test {
 protected:
  Mouse() {
    // A: white ground keyed out by its template, a red square at 5..15.
    a = box.CreateObject(keyed, 10, 10, true, 0);
    // B: GIF-transparent ground, a blue square at 5..15; no keying.
    b = box.CreateObject(Template(clear), 50, 10, true, 0);
  }
  static ObjectTemplate Keyed(const std::vector<std::uint8_t>& gif) {
    ObjectTemplate t = Template(gif);
    t.topLeftPixelTransparent = true;
    return t;
  }

  std::vector<std::uint8_t> white = MakeGif(20, 20, Filled(20, 20, kWhite, 5, 5, 15, 15, kRed));
  std::vector<std::uint8_t> clear = MakeGif(20, 20, Filled(20, 20, kClear, 5, 5, 15, 15, kBlue));
  ObjectTemplate keyed = Keyed(white);
  Recorder events;
  AnimationBox box{100, 100, 0x000000, PictureDrawMode::TopLeft, &events};
  ObjectId a = 0, b = 0;
};

TEST_F(Mouse, OnlyDrawnPixelsOfTheTopmostObjectHit) {
  const struct {
    int x, y;
    ObjectId expected;
  } points[] = {
      {15, 15, 1}, {24, 24, 1}, {10, 10, 0}, {14, 20, 0},  // A: red square hit, keyed white not
      {55, 15, 2}, {50, 10, 0}, {65, 15, 0},               // B: blue hit, GIF-transparent not
      {0, 0, 0},   {-1, 15, 0}, {15, -1, 0}, {100, 15, 0}, {99, 99, 0},
  };
  for (const auto& p : points) EXPECT_EQ(box.HitTest(p.x, p.y), p.expected) << p.x << "," << p.y;
  // Overlap: the later object is on top; where it is transparent the lower one shows through.
  const ObjectId c = box.CreateObject(keyed, 15, 15, true, 0);
  EXPECT_EQ(box.HitTest(20, 20), c);
  EXPECT_EQ(box.HitTest(16, 16), a);
  // Hidden and bare objects are never hit.
  const ObjectId hidden = box.CreateObject(keyed, 60, 60, false, 0);
  box.SetObjectPicture(c, {}, std::nullopt, 0);
  EXPECT_EQ(box.HitTest(20, 20), a);
  EXPECT_EQ(box.HitTest(70, 70), 0);
  EXPECT_TRUE(box.ObjectExists(hidden));
}

TEST_F(Mouse, EnterAndLeaveFollowThePointer) {
  box.MouseMove(0, 0);
  box.MouseMove(12, 12);  // A's keyed ground: still nothing
  EXPECT_TRUE(events.Take().empty());
  box.MouseMove(15, 15);
  box.MouseMove(20, 20);
  EXPECT_EQ(events.Take(), (Events{"enter 1 0"}));
  box.MouseMove(55, 15);  // straight from A to B: leave first
  EXPECT_EQ(events.Take(), (Events{"leave 1 0", "enter 2 0"}));
  box.MouseMove(80, 80);
  EXPECT_EQ(events.Take(), (Events{"leave 2 0"}));
  box.PointerLeft();
  EXPECT_TRUE(events.Take().empty());
  box.MouseMove(60, 18);
  box.PointerLeft();
  EXPECT_EQ(events.Take(), (Events{"enter 2 0", "leave 2 0"}));
}

TEST_F(Mouse, AHeldPressIsReportedUntilTheRelease) {
  box.MouseMove(15, 15);
  box.MousePress(Button::Left, 15, 15);
  box.MouseMove(40, 40);
  box.MouseMove(55, 15);
  box.MouseMove(20, 20);
  box.MouseRelease(Button::Left, 20, 20);
  box.MouseMove(55, 15);
  EXPECT_EQ(events.Take(), (Events{"enter 1 0", "down 1", "leave 1 1", "enter 2 1", "leave 2 1", "enter 1 1",
                                   "up 1 1", "leave 1 0", "enter 2 0"}));
  // The release on another object, or on the bare box, still carries the press.
  box.MousePress(Button::Left, 55, 15);
  box.MouseRelease(Button::Left, 80, 80);
  EXPECT_EQ(events.Take(), (Events{"down 2", "leave 2 2", "up 0 2"}));
}

TEST_F(Mouse, APressOnNothingReadsMinusOne) {
  box.MousePress(Button::Left, 80, 80);
  box.MouseMove(15, 15);
  box.MouseRelease(Button::Left, 15, 15);
  box.MouseRelease(Button::Left, 15, 15);  // a release without a press in this box
  EXPECT_EQ(events.Take(), (Events{"down 0", "enter 1 -1", "up 1 -1", "up 1 0"}));
}

TEST_F(Mouse, APressWhoseObjectHasGoneReadsMinusOne) {
  ObjectTemplate brief = keyed;
  brief.existTime = 100;
  const ObjectId gone = box.CreateObject(brief, 10, 60, true, 0);
  box.MousePress(Button::Left, 15, 65);
  box.TimerPass(100);
  ASSERT_FALSE(box.ObjectExists(gone));
  box.MouseMove(15, 15);
  box.MouseRelease(Button::Left, 15, 15);
  // The pointer was over the object when it went: no leave for a gone object.
  EXPECT_EQ(events.Take(), (Events{"enter 3 0", "down 3", "enter 1 -1", "up 1 -1"}));
}

TEST_F(Mouse, RightReleasesAreReportedWithoutAnyPressRecord) {
  box.MouseRelease(Button::Right, 15, 15);
  box.MousePress(Button::Right, 55, 15);
  box.MouseRelease(Button::Right, 80, 80);
  EXPECT_EQ(events.Take(), (Events{"enter 1 0", "rightup 1", "leave 1 0", "enter 2 0", "leave 2 0", "rightup 0"}));
  // A right click does not disturb a held left press.
  box.MousePress(Button::Left, 15, 15);
  box.MousePress(Button::Right, 15, 15);
  box.MouseRelease(Button::Right, 15, 15);
  box.MouseRelease(Button::Left, 15, 15);
  EXPECT_EQ(events.Take(), (Events{"enter 1 0", "down 1", "rightup 1", "up 1 1"}));
}

TEST_F(Mouse, AForgottenPressIsNoLongerReported) {
  box.MousePress(Button::Left, 15, 15);
  box.ForgetLeftPress();  // released outside the box
  box.MouseMove(55, 15);
  EXPECT_EQ(events.Take(), (Events{"enter 1 0", "down 1", "leave 1 0", "enter 2 0"}));
}

// What the OK button of the skin chooser does: handlers change the picture
// of the object under the pointer while the events come.
TEST_F(Mouse, HandlersMayChangePicturesDuringEvents) {
  struct OkButton : Recorder {
    AnimationBox* box = nullptr;
    std::vector<std::uint8_t> look;
    void OnEnter(ObjectId id, std::int32_t p) override {
      Recorder::OnEnter(id, p);
      box->SetObjectPicture(id, View(look), std::nullopt, 0);
    }
    void OnLeave(ObjectId id, std::int32_t p) override {
      Recorder::OnLeave(id, p);
      box->SetObjectPicture(id, {}, std::nullopt, 0);  // gone from under the pointer
    }
  } button;
  button.look = MakeGif(20, 20, Filled(20, 20, kGreen, 0, 0, 0, 0, kGreen));
  AnimationBox box2(40, 40, 0x000000, PictureDrawMode::TopLeft, &button);
  button.box = &box2;
  const ObjectId id = box2.CreateObject(Template(button.look), 0, 0, true, 0);
  box2.MouseMove(5, 5);
  EXPECT_EQ(PixelAt(box2, 5, 5), kGreen);
  box2.MouseMove(25, 25);
  EXPECT_FALSE(box2.Info(id)->hasPicture);
  box2.MouseMove(5, 5);  // nothing to enter any more
  EXPECT_EQ(button.Take(), (Events{"enter 1 0", "leave 1 0"}));
}

}  // namespace
}  // namespace anim_test
