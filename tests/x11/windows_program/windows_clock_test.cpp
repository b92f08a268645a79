// The Windows program under Wine, as a user meets it: where it starts and
// how its outline follows the face, the left button moving it, Esc ending
// it, the hands at a chosen time with the chime at the full hour, a skin
// that is not there, and a start that cannot make its window.
#include <cmath>

#include "clock_scenario.h"
#include "face_gif.h"
#include "face_pixels.h"
#include "windows_program.h"

namespace windows_program {
namespace {

using namespace x11test;
using namespace std::chrono_literals;
using menu_chooser::kBlueDir;
using menu_chooser::kBlueGbk;
using menu_chooser::kFaceFile;
using menu_chooser::kSettingsFile;

class WindowsClock : public WindowsProgramTest {};

// The hands' angles at h:m:s, as the clock sets them, in degrees.
double SecondAngle(int s) { return s * 6.0; }

TEST_F(WindowsClock, StartsCentredInTheFaceOutlineAndEscapeEndsWithOneCleanup) {
  ProgramOptions options = WindowsClockProgram();
  options.environment["SKINCLOCK_END_TRACE"] = kEndTraceFile;
  ProgramRun run(server(), options);
  const Window clock = menu_chooser::StartClock(run, display());
  ASSERT_NE(clock, kNoWindow);

  // Centred on the 1280 x 1024 screen, 300 x 300, no frame.
  EXPECT_EQ(WindowGeometry(display(), clock), (Rect{490, 362, 300, 300}));

  // The outline is exactly the face's pixels that are not white.
  const auto face = clockscreen::DecodeGifFirstImage(run.PathOf(std::string(kBlueDir) + "/" + std::string(kFaceFile)));
  ASSERT_TRUE(face);
  const clockscreen::PointSet facePixels = clockscreen::NonWhitePixels(*face);
  const clockscreen::PointSet shape = clockscreen::PointsOf(ShapeRectangles(display(), clock), 300, 300);
  EXPECT_EQ(shape.Minus(facePixels).Size(), 0) << "shape beyond the face: " << shape.Minus(facePixels).Sample();
  EXPECT_EQ(facePixels.Minus(shape).Size(), 0) << "face cut away: " << facePixels.Minus(shape).Sample();
  // Outside the outline the root shows through.
  const Image shot = CaptureWindow(display(), clock);
  EXPECT_EQ(shot.At(2, 2), Pixel::FromRgb(server().Options().rootRgb));
  SaveScreenshot(display(), "face");

  EXPECT_EQ(menu_chooser::EndWithEscape(run, display(), clock), 0);
  EXPECT_EQ(EndTraceOf(run), "cleanup\n");
}

TEST_F(WindowsClock, LeftButtonDragMovesTheWholeClock) {
  ProgramRun run(server(), WindowsClockProgram());
  const Window clock = menu_chooser::StartClock(run, display());
  ASSERT_NE(clock, kNoWindow);
  const Rect start = WindowGeometry(display(), clock).value_or(Rect{});
  Drag(display(), {start.x + 30, start.y + 150}, {start.x - 70, start.y + 70});
  const Rect moved{start.x - 100, start.y - 80, 300, 300};
  EXPECT_TRUE(WaitUntil([&] { return WindowGeometry(display(), clock) == moved; }))
      << "after the drag the clock is at " << WindowGeometry(display(), clock).value_or(Rect{});
  // A click without a movement leaves it there.
  Click(display(), {moved.x + 30, moved.y + 150});
  EXPECT_FALSE(WaitUntil([&] { return WindowGeometry(display(), clock) != moved; }, 400ms));
}

TEST_F(WindowsClock, HandsShowTheFakedTimeAndTheChimePlaysAtTheFullHour) {
  ProgramOptions options = WindowsClockProgram();
  options.environment["SKINCLOCK_TEST_LOCAL_TIME"] = "2024-01-01 12:00:30";
  ProgramRun run(server(), options);
  run.WriteFile(kSettingsFile, menu_chooser::Settings(kBlueGbk, "1"));
  const Window clock = menu_chooser::StartClock(run, display());
  ASSERT_NE(clock, kNoWindow);

  // The chime shows at once: the start's first hand update falls in minute 0.
  const Image withChime = CaptureWindow(display(), clock);
  SaveScreenshot(display(), "face-at-12-00-30-with-chime");
  // The second hand points at 30 seconds, and on by the start's seconds. The
  // chime's wooden house is reddish too, so only the red below it counts.
  const clockscreen::PointSet belowChime =
      clockscreen::RedPixels(withChime).Minus(clockscreen::PointsOf({{0, 0, 300, 212}}, 300, 300));
  EXPECT_GT(belowChime.Size(), 10) << "no second hand below the chime";
  const double secondHand = clockscreen::MeanAngleFromPivot(belowChime);
  EXPECT_LT(clockscreen::AngleBetween(secondHand, SecondAngle(32)), 12.0) << "second hand at " << secondHand;

  // One play lasts 6.5 s; then the chime is gone and the face shows again
  // where its roof stood, a part of the face no hand passes meanwhile.
  const Rect roof{clockscreen::kChimeArea.x, clockscreen::kChimeArea.y, clockscreen::kChimeArea.width, 44};
  Image after;
  const bool gone = WaitUntil(
      [&] {
        after = CaptureWindow(display(), clock);
        return clockscreen::DifferingPixels(withChime, after, roof).Size() > 1500;
      },
      12s, 250ms);
  EXPECT_TRUE(gone) << "the chime did not play and vanish";
  SaveScreenshot(display(), "face-at-12-00-after-the-chime");
  // Twelve o'clock: the hour and minute hands both point up, so nothing but
  // the second hand lies off the upward ray.
  const auto face = clockscreen::DecodeGifFirstImage(run.PathOf(std::string(kBlueDir) + "/" + std::string(kFaceFile)));
  ASSERT_TRUE(face);
  const clockscreen::PointSet hands = clockscreen::DifferingPixels(after, *face, {0, 0, 300, 300})
                                          .Within(clockscreen::NonWhitePixels(*face))
                                          .Minus(clockscreen::RedPixels(after).Grown(3));
  const clockscreen::PointSet stray = clockscreen::OffTheRays(hands.FartherThan(14), {0.0}, 8.0, 140.0);
  EXPECT_LT(stray.Size(), 40) << "hand pixels off twelve o'clock: " << stray.Sample();
}

TEST_F(WindowsClock, MissingSkinShowsASquareInTheButtonFaceColourWithoutHands) {
  ProgramRun run(server(), WindowsClockProgram());
  run.WriteFile(kSettingsFile, menu_chooser::Settings("\xC3\xBB\xD3\xD0", "0"));  // 没有: no such folder
  run.Start();
  const Window clock = run.WaitForWindow();
  ASSERT_NE(clock, kNoWindow);
  EXPECT_EQ(WindowGeometry(display(), clock), (Rect{490, 362, 300, 300}));
  // No face gives no outline: the whole square shows, in one colour.
  Image shot;
  const bool plain = WaitUntil([&] {
    shot = CaptureWindow(display(), clock);
    const Pixel corner = shot.At(0, 0);
    return corner != Pixel::FromRgb(server().Options().rootRgb) &&
           shot.Count(corner) == static_cast<size_t>(shot.Width()) * shot.Height();
  });
  EXPECT_TRUE(plain) << "the window is not one plain colour";
  EXPECT_EQ(clockscreen::RedPixels(shot).Size(), 0);
  SaveScreenshot(display(), "missing-skin");
  EXPECT_EQ(menu_chooser::EndWithEscape(run, display(), clock), 0);
}

TEST_F(WindowsClock, NoDisplayIsTheFatalStartFailureWithoutCleanup) {
  ProgramOptions options = WindowsClockProgram();
  options.environment["SKINCLOCK_END_TRACE"] = kEndTraceFile;
  // Wine finds no X server: the start window cannot be made.
  options.environment["DISPLAY"] = "";
  ProgramRun run(server(), options);
  run.Start();
  EXPECT_EQ(run.WaitForExit(20s), 255);
  // 运行时出错! ... 错误信息：载入启动窗口失败
  EXPECT_NE(run.Stderr().find("\xE9\x94\x99\xE8\xAF\xAF\xE4\xBF\xA1\xE6\x81\xAF\xEF\xBC\x9A"
                              "\xE8\xBD\xBD\xE5\x85\xA5\xE5\x90\xAF\xE5\x8A\xA8\xE7\xAA\x97\xE5\x8F\xA3\xE5\xA4\xB1\xE8\xB4\xA5"),
            std::string::npos)
      << run.Stderr();
  EXPECT_TRUE(menu_chooser::ReportedFatalError(run));
  EXPECT_EQ(EndTraceOf(run), "");
}

}  // namespace
}  // namespace windows_program
