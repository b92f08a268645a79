// The clock at a chosen local time (libfaketime): the hands where the time
// puts them, the second hand stepping once a second, and the hourly chime
// over the face at the full hour.
#include <chrono>
#include <cmath>
#include <vector>

#include "clock_run.h"
#include "face_pixels.h"
#include "x11_harness.h"

namespace clockscreen {
namespace {

using namespace x11test;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr Rect kWholeWindow{0, 0, 300, 300};

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Where two shots of the clock differ other than by the second hand: its red
// core in either shot, with the soft edges the turn gives it.
PointSet DifferingBesideTheSecondHand(const Image& a, const Image& b, Rect area) {
  const PointSet secondHands = RedPixels(a).Grown(3);
  return DifferingPixels(a, b, area).Minus(secondHands).Minus(RedPixels(b).Grown(3));
}

// The face's pixels that the hour and minute hands cover: unlike the face
// and not the second hand.
PointSet HourAndMinuteHands(const Image& shot, const Image& face) {
  return DifferingPixels(shot, face, kWholeWindow).Within(NonWhitePixels(face)).Minus(RedPixels(shot).Grown(3));
}

class ClockAtAChosenTime : public X11Test {
 protected:
  void SetUp() override {
    X11Test::SetUp();
    if (NotReady()) return;
    X11_NEEDS(!LibFaketimePath().empty(), "libfaketime");
  }

  // A run of the clock from `when` with the chime ticked or not.
  std::unique_ptr<ProgramRun> RunAt(const std::string& when, bool chime) {
    auto run = std::make_unique<ProgramRun>(server(), *ClockAt(when));
    run->WriteFile(kSettingsFile, SettingsIni(kDefaultSkinGbk, chime));
    return run;
  }
};

TEST_F(ClockAtAChosenTime, SecondHandStepsOnceASecondWhileTheOtherHandsStand) {
  // 13:20:32: the hour hand at 400 degrees (shown 40), the minute hand at
  // 120, the second hand at 192 and stepping on, clear of both.
  auto run = RunAt("2026-12-19 13:20:32", true);
  const Window clock = StartClock(*run, server());
  ASSERT_NE(clock, kNoWindow);
  const Image face = DefaultFace(*run);
  ASSERT_FALSE(face.Empty());

  struct Step {
    double atMs;
    double angle;
  };
  std::vector<Step> steps;
  std::vector<Image> stepShots;
  const Image first = Shot(display(), clock);
  const double firstAngle = MeanAngleFromPivot(RedPixels(first));
  // It stands at 192 degrees, or a step or two on by the time it is seen.
  EXPECT_TRUE(AngleBetween(firstAngle, 192) < 2 || AngleBetween(firstAngle, 198) < 2 ||
              AngleBetween(firstAngle, 204) < 2)
      << "the second hand at " << firstAngle << " degrees";
  double angle = firstAngle;
  const auto start = Clock::now();
  while (MillisecondsSince(start) < 3600 && steps.size() < 3) {
    const Image shot = Shot(display(), clock);
    const double now = MeanAngleFromPivot(RedPixels(shot));
    if (AngleBetween(now, angle) > 2) {
      steps.push_back({MillisecondsSince(start), now});
      stepShots.push_back(shot);
      angle = now;
    }
    Pause(20ms);
  }
  ASSERT_EQ(steps.size(), 3u) << "the second hand should step three times in 3.6 s";
  double previous = firstAngle;
  for (size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "step " << i + 1);
    SaveShot(stepShots[i], "second-step-" + std::to_string(i + 1));
    EXPECT_LT(AngleBetween(steps[i].angle, previous + 6), 2) << "a step is 6 degrees clockwise";
    previous = steps[i].angle;
    if (i > 0) {
      const double gap = steps[i].atMs - steps[i - 1].atMs;
      EXPECT_TRUE(gap > 800 && gap < 1300) << "steps " << gap << " ms apart";
    }
  }

  // Only the second hand moved; the hour and minute hands cover the same
  // pixels as before, where the time puts them.
  const Image last = stepShots.back();
  const PointSet moved = DifferingBesideTheSecondHand(first, last, kWholeWindow);
  EXPECT_EQ(moved.Size(), 0) << "changed beside the second hand: " << moved.Sample();
  const PointSet hands = HourAndMinuteHands(last, face);
  EXPECT_GT(hands.Size(), 150);
  const PointSet offTheHands = OffTheRays(hands, {40, 120}, 8, 100);
  EXPECT_EQ(offTheHands.Size(), 0) << "unlike the face off the hour and minute hands: " << offTheHands.Sample();
  ExpectEscapeEndsClock(*run, display(), clock);
}

TEST_F(ClockAtAChosenTime, ChimePlaysOverTheFaceAtTheFullHourAndGoes) {
  // Unticked: at 13:00:02 nothing but the hands stands over the face.
  Image reference;
  {
    auto run = RunAt("2026-12-19 13:00:02", false);
    const Window clock = StartClock(*run, server());
    ASSERT_NE(clock, kNoWindow);
    const Image face = DefaultFace(*run);
    ASSERT_FALSE(face.Empty());
    reference = Shot(display(), clock);
    SaveShot(reference, "no-chime-unticked");
    const PointSet hands = HourAndMinuteHands(reference, face);
    // 13:00: the hour hand at 390 degrees (shown 30), the minute hand at 0.
    const PointSet offTheHands = OffTheRays(hands, {0, 30}, 8, 100);
    EXPECT_EQ(offTheHands.Size(), 0) << "more than the hands on the face: " << offTheHands.Sample();
    Pause(700ms);
    const PointSet later = DifferingBesideTheSecondHand(reference, Shot(display(), clock), kWholeWindow);
    EXPECT_EQ(later.Size(), 0) << "something appeared without the chime: " << later.Sample();
    ExpectEscapeEndsClock(*run, display(), clock);
  }

  // Ticked: the chime stands over the face from the start, changes frame by
  // frame, and after one play of about 6.5 s the face is back.
  auto run = RunAt("2026-12-19 13:00:02", true);
  const Window clock = StartClock(*run, server());
  ASSERT_NE(clock, kNoWindow);
  const auto start = Clock::now();
  std::vector<Image> frames;  // the chime area each time it changed
  std::optional<double> goneAtMs;
  Image after;
  while (MillisecondsSince(start) < 12000) {
    const Image shot = Shot(display(), clock);
    const bool chimeShows = DifferingBesideTheSecondHand(shot, reference, kChimeArea).Size() > 500;
    if (!chimeShows) {
      goneAtMs = MillisecondsSince(start);
      after = shot;
      break;
    }
    const Image area = Crop(shot, kChimeArea);
    const bool changed = frames.empty() ||
                         DifferingBesideTheSecondHand(area, frames.back(), {0, 0, area.Width(), area.Height()})
                                 .Size() > 0;
    if (changed) frames.push_back(area);
    Pause(25ms);
  }
  ASSERT_FALSE(frames.empty()) << "no chime over the face at 13:00 with the chime ticked";
  for (size_t i = 0; i < frames.size(); i += std::max<size_t>(1, frames.size() / 4)) {
    SaveShot(frames[i], "chime-frame-" + std::to_string(i));
  }
  EXPECT_GE(frames.size(), 10u) << "the chime's 26 frames should be seen changing";
  ASSERT_TRUE(goneAtMs) << "the chime still shows 12 s after the start";
  EXPECT_GT(*goneAtMs, 5000) << "the chime went after " << *goneAtMs << " ms instead of about 6500";
  EXPECT_LT(*goneAtMs, 9000) << "the chime went after " << *goneAtMs << " ms instead of about 6500";

  // Gone for good, and without a trace: the window shows what the unticked
  // clock showed, but for the second hand.
  SaveShot(after, "chime-gone");
  Pause(300ms);
  const Image settled = Shot(display(), clock);
  const PointSet trace = DifferingBesideTheSecondHand(settled, reference, kWholeWindow);
  EXPECT_EQ(trace.Size(), 0) << "left of the chime: " << trace.Sample();
  ExpectEscapeEndsClock(*run, display(), clock);
}

}  // namespace
}  // namespace clockscreen
