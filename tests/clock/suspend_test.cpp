// After the machine has slept, the box's time has moved on with the wall
// clock: the rotation that was running is overdue and ends at the next pass,
// so the hands show the time again at once rather than up to a minute late.
#include "tests/clock/clock_fixture.h"

namespace skinclock::test {
namespace {

TEST_F(ClockTest, AResumeAfterAnHourResyncsTheHandsAtTheNextPass) {
  StartClock({2026, 12, 19, 10, 20, 30});
  Advance(10000);  // 10:20:40, ten steps into the rotation
  ASSERT_EQ(Angle(SecondHandId), 240);
  ASSERT_EQ(Angle(HourHandId), 310);
  // An hour of sleep: box time and local time both move, no pass runs.
  Time().Advance(3600 * 1000);
  Advance(0);  // the first pass after the resume
  EXPECT_EQ(Angle(SecondHandId), 240);
  EXPECT_EQ(Angle(MinuteHandId), 120);
  EXPECT_EQ(Angle(HourHandId), 340);  // 11:20
  EXPECT_TRUE(Object(SecondHandId).rotating);
  // And the new rotation steps from there, once a second.
  Advance(1000);
  EXPECT_EQ(Angle(SecondHandId), 246);
}

}  // namespace
}  // namespace skinclock::test
