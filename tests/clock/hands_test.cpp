// The hands follow the local time; the second hand's rotation brings the
// re-sync about once a minute; the full hour shows the chime once.
#include <algorithm>
#include <limits>

#include "tests/clock/clock_fixture.h"

namespace skinclock::test {
namespace {

using platform::DateTime;

DateTime At(int h, int m, int s) { return {2026, 12, 19, h, m, s}; }

class HandsTest : public ClockTest {
 protected:
  void ChimeOn() {
    WriteFile(SettingsPath(), "[" + std::string(clocktest::kSettingsSection) + "]\r\n" + std::string(clocktest::kChimeKey) + "=1\r\n");
  }
  int ObjectCount() { return static_cast<int>(Face().DrawingOrder().size()); }
};

struct AngleCase {
  int h, m, s;
  int hour, minute, second;  // as shown, folded
};

TEST_F(HandsTest, StartSetsTheAnglesFromTheLocalTime) {
  const AngleCase cases[] = {
      {0, 0, 0, 0, 0, 0},        {12, 0, 0, 0, 0, 0},        {13, 30, 15, 45, 180, 90},
      {23, 59, 59, 359, 354, 354}, {10, 1, 0, 300, 6, 0},     {10, 2, 0, 301, 12, 0},
      {6, 59, 1, 209, 354, 6},
  };
  for (const AngleCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.h << ":" << c.m << ":" << c.s);
    StartClock(At(c.h, c.m, c.s));
    EXPECT_EQ(Angle(HourHandId), c.hour);
    EXPECT_EQ(Angle(MinuteHandId), c.minute);
    EXPECT_EQ(Angle(SecondHandId), c.second);
    // Minute 0 never chimes without the tick.
    EXPECT_EQ(ObjectCount(), 3);
    StopClock();
  }
}

TEST_F(HandsTest, FreshBoxGivesTheHandsIdsOneToThreeInDrawingOrder) {
  StartClock(At(9, 15, 0));
  EXPECT_EQ(HourHandId, 1);
  EXPECT_EQ(MinuteHandId, 2);
  EXPECT_EQ(SecondHandId, 3);
  EXPECT_EQ(Face().DrawingOrder(), (std::vector<platform::ObjectId>{1, 2, 3}));
}

TEST_F(HandsTest, OneRotationMakesFiftyNineStepsThenResyncs) {
  StartClock(At(10, 20, 0));
  Advance(999);
  EXPECT_EQ(Angle(SecondHandId), 0) << "no step before 1000 ms";
  Advance(1);
  EXPECT_EQ(Angle(SecondHandId), 6);
  Advance(58999);  // 59999 ms after start: 59 steps, no re-sync yet
  EXPECT_EQ(Angle(SecondHandId), 354);
  EXPECT_EQ(Angle(MinuteHandId), 120);
  Advance(1);  // the rotation ends at 60000 ms and the hands re-sync
  EXPECT_EQ(Angle(SecondHandId), 0);
  EXPECT_EQ(Angle(MinuteHandId), 126);
  EXPECT_EQ(Angle(HourHandId), 310);
  EXPECT_TRUE(Object(SecondHandId).rotating);
}

TEST_F(HandsTest, ALateResyncOverASecondBoundaryJumpsTwelveDegrees) {
  StartClock(At(10, 20, 58));
  Time().ShiftLocal(500);  // half a second into 10:20:58
  Advance(59999);
  EXPECT_EQ(Angle(SecondHandId), (58 * 6 + 59 * 6) % 360);
  // The ending pass comes 601 ms late: the re-sync reads 10:21:59.
  Time().Advance(601);
  Advance(0);
  EXPECT_EQ(Angle(SecondHandId), 354);
  EXPECT_EQ(Angle(MinuteHandId), 126);
}

TEST_F(HandsTest, ACreepOverMinuteZeroSkipsThatHoursChime) {
  ChimeOn();
  StartClock(At(10, 59, 59));
  Time().ShiftLocal(900);
  Advance(59999);
  Time().Advance(201);  // re-sync at 11:01:00.1: minute 0 is never read
  Advance(0);
  EXPECT_EQ(Angle(MinuteHandId), 6);
  EXPECT_EQ(ObjectCount(), 3) << "no chime for a skipped minute 0";
}

TEST_F(HandsTest, FullHourWithTheTickShowsTheChimeOnceAboveTheHands) {
  ChimeOn();
  StartClock(At(12, 59, 30));
  EXPECT_EQ(ObjectCount(), 3);
  Advance(60000);  // re-sync at 13:00:30
  ASSERT_EQ(ObjectCount(), 4);
  auto chime = Object(4);
  EXPECT_EQ(chime.left, 56);
  EXPECT_EQ(chime.top, 96);
  EXPECT_EQ(chime.frameCount, 26);
  EXPECT_EQ(Face().DrawingOrder().back(), 4);
  Advance(6499);
  EXPECT_TRUE(Face().ObjectExists(4));
  EXPECT_EQ(Object(4).frame, 25);
  Advance(1);
  EXPECT_FALSE(Face().ObjectExists(4)) << "the chime removes itself after 6.5 s";
  Advance(60000 - 6500);  // 13:01:30: no second chime in the same hour
  EXPECT_EQ(ObjectCount(), 3);
}

TEST_F(HandsTest, StartDuringMinuteZeroWithTheTickChimesAtOnce) {
  ChimeOn();
  StartClock(At(8, 0, 10));
  EXPECT_EQ(ObjectCount(), 4);
  EXPECT_EQ(Object(4).frame, 0);
}

TEST_F(HandsTest, ADayOfRunningResyncsEveryMinuteAndChimesEveryHour) {
  ChimeOn();
  StartClock(At(0, 0, 30));
  int chimes = 0;
  platform::ObjectId lastChime = 4;  // the start's own chime
  for (int minute = 1; minute <= 1440; ++minute) {
    Advance(60000);
    ASSERT_EQ(Angle(MinuteHandId), (minute % 60) * 6) << "re-sync " << minute;
    auto order = Face().DrawingOrder();
    if (order.size() > 3 && order.back() != lastChime) {
      ++chimes;
      lastChime = order.back();
    }
  }
  EXPECT_EQ(chimes, 24);
  Advance(7000);
  EXPECT_EQ(Face().DrawingOrder(), (std::vector<platform::ObjectId>{1, 2, 3}));
}

// Whatever object id the event carries, a call sets all three hands, shows
// the chime at the full hour and starts the second hand's rotation afresh.
TEST_F(HandsTest, TheArgumentOfTheEventPlaysNoPart) {
  for (int argument : {0, 42, -1, 3, std::numeric_limits<int>::min()}) {
    SCOPED_TRACE(argument);
    ChimeOn();
    StartClock(At(7, 58, 30));
    Advance(400);  // the rotation's last step lies 400 ms back
    Time().Advance(95000);  // 8:00:05.4, no timer pass in between
    UpdateHands(argument);
    EXPECT_EQ(Angle(HourHandId), 240);
    EXPECT_EQ(Angle(MinuteHandId), 0);
    EXPECT_EQ(Angle(SecondHandId), 30);
    EXPECT_EQ(ObjectCount(), 4) << "the chime";
    Advance(999);
    EXPECT_EQ(Angle(SecondHandId), 30) << "a new rotation: its first step 1000 ms after the call";
    Advance(1);
    EXPECT_EQ(Angle(SecondHandId), 36);
    StopClock();
  }
}

}  // namespace
}  // namespace skinclock::test
