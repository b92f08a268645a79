// The timer pass at explicit times: rotation steps and ends, animated
// pictures, expiry, and when the next pass is due.
#include <gtest/gtest.h>

#include "recorder.h"

namespace anim_test {
namespace {

using Events = std::vector<std::string>;

// One visible hand, created at time 0 as object 1. No real clock is involved: the tests pass every
// time in. The members initialise in the order they are declared, so hand and events must stay
// above box, and box above id.
class Rotating : public ::testing::Test {
 protected:
  int Angle() { return box.Info(id)->angle; }
  // Passes exactly when due, up to and including `until`.
  int RunUntil(std::int64_t until) {
    int passes = 0;
    // Jumps from one due time to the next instead of ticking. It ends when nothing is due or the
    // next pass lies beyond the limit, so a pass has to move the due time on for the loop to
    // finish.
    while (auto due = box.NextDueMs()) {
      if (*due > until) break;
      // Set before the pass because a stop handler running inside TimerPass reads it as the
      // present time.
      now = *due;
      box.TimerPass(now);
      ++passes;
    }
    return passes;
  }

  std::vector<std::uint8_t> hand = SecondHandGif();
  Recorder events;
  AnimationBox box{300, 300, 0x000000, PictureDrawMode::TopLeft, &events};
  ObjectId id = box.CreateObject(HandTemplate(hand), 0, 0, true, 0);
  std::int64_t now = 0;
};

TEST_F(Rotating, AMinuteOfSecondsMakes59StepsThenEnds) {
  box.SetObjectAngle(id, 6 * 17);
  ASSERT_TRUE(box.AutoRotateObject(id, 6, 1000, std::nullopt, 60000, 0));
  // Steps are counted by changes of angle, so the closing pass at 60000, which leaves the angle
  // alone, adds none. From 102 degrees, 59 steps of 6 give 456, which folds to 96.
  int steps = 0, last = Angle();
  while (auto due = box.NextDueMs()) {
    now = *due;
    box.TimerPass(now);
    if (Angle() != last) ++steps;
    last = Angle();
    if (!events.events.empty()) break;
  }
  EXPECT_EQ(steps, 59);
  EXPECT_EQ(now, 60000);
  EXPECT_EQ(Angle(), (6 * 17 + 59 * 6) % 360);
  EXPECT_EQ(events.Take(), (Events{"stopped 1"}));
  EXPECT_FALSE(box.Info(id)->rotating);
  EXPECT_EQ(box.NextDueMs(), std::nullopt);
}

TEST_F(Rotating, AStepNeedsTheWholeIntervalAndLatenessCarriesOver) {
  ASSERT_TRUE(box.AutoRotateObject(id, 6, 1000, std::nullopt, 60000, 0));
  EXPECT_EQ(box.NextDueMs(), 1000);
  // One millisecond short of the interval, so nothing moves.
  box.TimerPass(999);
  EXPECT_EQ(Angle(), 0);
  box.TimerPass(1003);  // a late pass
  EXPECT_EQ(Angle(), 6);
  // The next step counts from the late pass, not from the due time.
  EXPECT_EQ(box.NextDueMs(), 2003);
  box.TimerPass(2002);
  EXPECT_EQ(Angle(), 6);
  box.TimerPass(2003);
  EXPECT_EQ(Angle(), 12);
  // A pass long overdue makes one step, not several.
  box.TimerPass(9000);
  EXPECT_EQ(Angle(), 18);
}

TEST_F(Rotating, ThePassAtTheEndMakesNoStep) {
  ASSERT_TRUE(box.AutoRotateObject(id, 6, 1000, std::nullopt, 60000, 0));
  // The passes at 1000 to 59000 make 59 steps of 6 degrees, which is 354.
  for (int s = 1; s <= 59; ++s) box.TimerPass(s * 1000);
  EXPECT_EQ(Angle(), 354);
  box.TimerPass(60000);  // a step is due too; the end wins
  EXPECT_EQ(Angle(), 354);
  EXPECT_EQ(events.Take(), (Events{"stopped 1"}));
}

TEST_F(Rotating, AHandlerMayStartTheNextRotationInsideThePass) {
  const auto chime = MakeGif(4, 4, Filled(4, 4, kWhite, 1, 1, 3, 3, kBlue));
  ObjectId chimeId = 0;
  // The handler calls back into the box while TimerPass is still running: it turns the object,
  // restarts its rotation and adds a new object. The pass must cope with its objects changing
  // under it.
  events.onStopped = [&](ObjectId stopped) {
    EXPECT_FALSE(box.Info(stopped)->rotating);  // cleared before the event
    box.SetObjectAngle(stopped, 90);
    EXPECT_TRUE(box.AutoRotateObject(stopped, 6, 1000, std::nullopt, 60000, now));
    chimeId = box.CreateObject(Template(chime), 5, 5, true, now);
  };
  ASSERT_TRUE(box.AutoRotateObject(id, 6, 1000, std::nullopt, 60000, 0));
  RunUntil(60000);
  EXPECT_EQ(events.Take(), (Events{"stopped 1"}));
  EXPECT_TRUE(box.Info(id)->rotating);
  EXPECT_EQ(Angle(), 90);
  EXPECT_EQ(chimeId, 2);
  // The new rotation counts from the 60000 given by the handler, so its first step is due one
  // interval later.
  EXPECT_EQ(box.NextDueMs(), 61000);
  RunUntil(120000);
  EXPECT_EQ(events.Take(), (Events{"stopped 1"}));
  // The second rotation steps from 90 to 444, folded to 84, and then its end runs the handler
  // again, which sets 90 and adds object 3.
  EXPECT_EQ(Angle(), 90);
  EXPECT_EQ(box.DrawingOrder(), (std::vector<ObjectId>{1, 2, 3}));
}

TEST_F(Rotating, AHiddenObjectNeitherStepsNorEnds) {
  const ObjectId hidden = box.CreateObject(HandTemplate(hand), 0, 0, false, 0);
  ASSERT_TRUE(box.AutoRotateObject(hidden, 6, 1000, std::nullopt, 60000, 0));
  // The visible hand is not rotating and the hidden one does not count, so no pass is asked for.
  EXPECT_EQ(box.NextDueMs(), std::nullopt);  // nothing the pass would do
  box.TimerPass(1000);
  // Well past the 60000 limit, yet the rotation stays pending and reports no stop.
  box.TimerPass(70000);
  EXPECT_EQ(box.Info(hidden)->angle, 0);
  EXPECT_TRUE(box.Info(hidden)->rotating);
  EXPECT_TRUE(events.Take().empty());
}

TEST_F(Rotating, WithoutAPictureTheRotationPausesAndStepsOnWhenOneComes) {
  ASSERT_TRUE(box.AutoRotateObject(id, 6, 1000, std::nullopt, 60000, 0));
  box.TimerPass(1000);
  // Empty bytes take the picture away but leave the rotation in place.
  box.SetObjectPicture(id, {}, 0xFFFFFF, 1500);
  EXPECT_FALSE(box.Info(id)->hasPicture);
  EXPECT_EQ(box.NextDueMs(), std::nullopt);
  for (std::int64_t t = 2000; t <= 30000; t += 1000) box.TimerPass(t);
  EXPECT_EQ(Angle(), 6);
  EXPECT_TRUE(box.Info(id)->rotating);

  box.SetObjectPicture(id, View(hand), 0xFFFFFF, 30200);
  // The due time still counts from the last step, 1000 + 1000. Neither the passes without a
  // picture nor the new picture at 30200 moved it.
  EXPECT_EQ(box.NextDueMs(), 2000);  // overdue: the next pass steps
  box.TimerPass(30205);
  EXPECT_EQ(Angle(), 12);
  // The missed steps are not made up: one step is made, and the next counts from that pass, 30205
  // + 1000.
  EXPECT_EQ(box.NextDueMs(), 31205);
  EXPECT_TRUE(events.Take().empty());
}

TEST_F(Rotating, WithoutAPictureTheEndWaitsForOne) {
  ASSERT_TRUE(box.AutoRotateObject(id, 6, 1000, std::nullopt, 60000, 0));
  box.SetObjectPicture(id, {}, 0xFFFFFF, 10);
  // The time limit is reached here and passed again at 90000, but no stop is reported while the
  // picture is missing.
  box.TimerPass(60000);
  box.TimerPass(90000);
  EXPECT_TRUE(events.Take().empty());
  box.SetObjectPicture(id, View(hand), 0xFFFFFF, 95000);
  EXPECT_LE(box.NextDueMs(), 95000);  // overdue
  box.TimerPass(95005);  // the end comes before the overdue step
  EXPECT_EQ(events.Take(), (Events{"stopped 1"}));
  EXPECT_EQ(Angle(), 0);
}

TEST_F(Rotating, RefusedWithoutObjectOrPictureAndReplacedSilently) {
  EXPECT_FALSE(box.AutoRotateObject(99, 6, 1000, std::nullopt, 60000, 0));
  EXPECT_FALSE(box.AutoRotateObject(0, 6, 1000, std::nullopt, 60000, 0));
  const ObjectId bare = box.CreateObject(HandTemplate({}), 0, 0, true, 0);
  EXPECT_FALSE(box.AutoRotateObject(bare, 6, 1000, std::nullopt, 60000, 0));
  EXPECT_FALSE(box.Info(bare)->rotating);

  ASSERT_TRUE(box.AutoRotateObject(id, 6, 1000, std::nullopt, 5000, 0));
  // Replaces the first rotation before its end at 5000. With neither limit given it would go on
  // forever, so RunUntil stops it at 20000. Eight steps of 10 degrees make 80.
  ASSERT_TRUE(box.AutoRotateObject(id, 10, 2000, std::nullopt, std::nullopt, 3000));
  RunUntil(20000);
  EXPECT_TRUE(events.Take().empty());  // the replaced rotation ends without a word
  EXPECT_EQ(Angle(), 80);              // steps at 5000, 7000, ... 19000
}

TEST_F(Rotating, ALimitByDegreesEndsTheRotationOnTheLimit) {
  // The fourth argument limits the turn in degrees, the fifth in milliseconds. Only the first is
  // given here, so the stop at 3000 comes from the degrees alone.
  ASSERT_TRUE(box.AutoRotateObject(id, 7, 1000, 20, std::nullopt, 0));
  RunUntil(10000);
  EXPECT_EQ(Angle(), 20);  // 7, 14, then the last step of 6
  EXPECT_EQ(now, 3000);
  EXPECT_EQ(events.Take(), (Events{"stopped 1"}));
  EXPECT_EQ(box.NextDueMs(), std::nullopt);
}

// A chime: 26 frames of 250 ms that plays once and removes itself.
class Animated : public ::testing::Test {
 protected:
  // Each frame is white with one coloured column that moves right and wraps after eight frames.
  // The colour changes with the frame number too, so frames 0 and 8 share a column but still
  // differ.
  static std::vector<std::uint8_t> Frames(int count, int delayMs) {
    std::vector<TestFrame> frames;
    for (int i = 0; i < count; ++i)
      frames.push_back({Filled(8, 6, kWhite, i % 8, 0, i % 8 + 1, 6, 0x10 * (i + 1)), delayMs});
    return MakeGif(8, 6, frames);
  }
  // The template keeps a view of the bytes, so the caller must hold them in a named vector.
  // gifDelay is the extra wait in milliseconds after the last frame of a play.
  ObjectTemplate Playing(const std::vector<std::uint8_t>& bytes, bool autoDestroy, int gifDelay = 0) {
    ObjectTemplate t = Template(bytes);
    t.topLeftPixelTransparent = true;
    t.playsAnimation = true;
    t.removedAfterOnePlay = autoDestroy;
    t.gifDelay = gifDelay;
    return t;
  }

  Recorder events;
  AnimationBox box{50, 50, 0x000000, PictureDrawMode::TopLeft, &events};
};

TEST_F(Animated, AChimePlaysOnceAndRemovesItselfAfter6500Ms) {
  const auto gif = Frames(26, 250);
  const ObjectId id = box.CreateObject(Playing(gif, true), 10, 10, true, 0);
  ASSERT_EQ(box.Info(id)->frameCount, 26);
  std::vector<std::int64_t> changes;
  while (auto due = box.NextDueMs()) {
    box.TimerPass(*due - 1);  // a pass just before changes nothing
    ASSERT_TRUE(box.ObjectExists(id));
    const int before = box.Info(id)->frame;
    box.TimerPass(*due);
    // Checked before Info is read again, because the pass at 6500 removes the object. The 26
    // frames of 250 ms last 6500 ms in all.
    if (!box.ObjectExists(id)) {
      EXPECT_EQ(*due, 6500);
      break;
    }
    EXPECT_EQ(box.Info(id)->frame, before + 1);
    changes.push_back(*due);
  }
  EXPECT_FALSE(box.ObjectExists(id));
  // The first frame shows from the start, so 26 frames make 25 changes, at 250 to 6250.
  ASSERT_EQ(changes.size(), 25u);
  for (std::size_t i = 0; i < changes.size(); ++i) EXPECT_EQ(changes[i], 250 * std::int64_t(i + 1));
  EXPECT_EQ(box.NextDueMs(), std::nullopt);
  EXPECT_EQ(PixelAt(box, 12, 12), 0u);  // its area shows the background again
}

TEST_F(Animated, WithoutAutoDestroyItLoopsWithThePauseBetweenPlays) {
  const auto gif = Frames(3, 100);
  const ObjectId id = box.CreateObject(Playing(gif, false, 500), 0, 0, true, 0);
  const struct {
    std::int64_t at;
    // The last frame comes at 200 and stays for its own 100 ms plus the pause of 500, so the first
    // returns at 800. The second play ends likewise at 1000 + 600 = 1600.
    int frame;
  } steps[] = {{100, 1}, {200, 2}, {799, 2}, {800, 0}, {900, 1}, {1000, 2}, {1600, 0}};
  for (const auto& s : steps) {
    box.TimerPass(s.at);
    EXPECT_EQ(box.Info(id)->frame, s.frame) << s.at;
  }
  EXPECT_EQ(box.NextDueMs(), 1700);
}

TEST_F(Animated, ANewPictureStopsThePlaying) {
  const auto gif = Frames(26, 250);
  const ObjectId id = box.CreateObject(Playing(gif, true), 0, 0, true, 0);
  box.TimerPass(250);
  // The new picture also cancels the removal after one play, although the template asked for it:
  // the object is still there at 100000.
  box.SetObjectPicture(id, View(gif), std::nullopt, 300);
  EXPECT_EQ(box.Info(id)->frame, 0);
  EXPECT_EQ(box.NextDueMs(), std::nullopt);
  box.TimerPass(100000);
  EXPECT_TRUE(box.ObjectExists(id));
}

TEST_F(Animated, ExistTimeRemovesTheObjectOnTime) {
  const auto gif = Frames(1, 0);
  ObjectTemplate t = Template(gif);
  t.existTime = 1500;
  const ObjectId shown = box.CreateObject(t, 0, 0, true, 100);
  // Expiry counts from creation, 200 + 1500 = 1700, and runs for a hidden object too, unlike a
  // rotation. NextDueMs gives the earlier of the two times first.
  const ObjectId hidden = box.CreateObject(t, 0, 0, false, 200);
  EXPECT_EQ(box.NextDueMs(), 1600);
  box.TimerPass(1599);
  EXPECT_TRUE(box.ObjectExists(shown));
  box.TimerPass(1600);
  EXPECT_FALSE(box.ObjectExists(shown));
  EXPECT_EQ(box.NextDueMs(), 1700);
  box.TimerPass(1700);
  EXPECT_FALSE(box.ObjectExists(hidden));
  EXPECT_EQ(box.NextDueMs(), std::nullopt);
}

TEST_F(Animated, StillObjectsAskForNoPass) {
  const auto still = Frames(1, 0);
  const auto moving = Frames(3, 100);
  box.CreateObject(Template(still), 0, 0, true, 0);
  box.CreateObject(Playing(still, false), 0, 0, true, 0);  // one frame that stays: nothing to play
  // Several frames alone do not start playing; the template has to ask for it with playsAnimation.
  ObjectTemplate notPlayed = Template(moving);
  box.CreateObject(notPlayed, 0, 0, true, 0);
  EXPECT_EQ(box.NextDueMs(), std::nullopt);
}

}  // namespace
}  // namespace anim_test
