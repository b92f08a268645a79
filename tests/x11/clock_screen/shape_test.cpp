// The clock's outline: the skin's face cuts the window to its non-white
// pixels, the root shows and takes the mouse outside them, and a skin
// without a face leaves the plain square.
#include <chrono>

#include "clock_run.h"
#include "face_pixels.h"
#include "x11_harness.h"

namespace clockscreen {
namespace {

using namespace x11test;
using namespace std::chrono_literals;

constexpr Rect kWholeWindow{0, 0, 300, 300};
// A corner of the window that the round face leaves out.
constexpr Point kCutAwayCorner{2, 2};
constexpr Point kBareFacePoint{30, 150};

Point At(const Rect& window, Point inWindow) { return {window.x + inWindow.x, window.y + inWindow.y}; }

class ClockShape : public X11Test {};

TEST_F(ClockShape, IsTheFacesNonWhitePixelsAndShowsTheRootOutside) {
  ProgramRun run(server(), ClockProgram());
  const Window clock = StartClock(run, server());
  ASSERT_NE(clock, kNoWindow);
  const Image face = DefaultFace(run);
  ASSERT_EQ(face.Width(), 300);
  ASSERT_EQ(face.Height(), 300);

  ASSERT_TRUE(IsShaped(display(), clock));
  const std::vector<Rect> rectangles = ShapeRectangles(display(), clock);
  for (const Rect& r : rectangles) {
    EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= 300 && r.y + r.height <= 300)
        << "a shape rectangle outside the window: " << r;
  }
  const PointSet shape = PointsOf(rectangles, 300, 300);
  const PointSet faceShape = NonWhitePixels(face);
  const PointSet extra = shape.Minus(faceShape), missing = faceShape.Minus(shape);
  EXPECT_EQ(extra.Size(), 0) << "in the shape but white on the face: " << extra.Sample();
  EXPECT_EQ(missing.Size(), 0) << "on the face but cut away: " << missing.Sample();
  EXPECT_GT(faceShape.Size(), 60000) << "the face is a disc filling most of the window";

  // Over the coloured root: the root wherever the shape leaves the window
  // out, the face at the centre and everywhere the hands do not reach.
  const Image shot = Shot(display(), clock);
  SaveShot(shot, "shaped-clock");
  const Pixel root = Pixel::FromRgb(server().Options().rootRgb);
  for (Point corner : {Point{0, 0}, Point{299, 0}, Point{0, 299}, Point{299, 299}, kCutAwayCorner}) {
    EXPECT_EQ(shot.At(corner.x, corner.y), root) << "at " << corner;
  }
  EXPECT_EQ(shot.At(kPivot.x, kPivot.y), face.At(kPivot.x, kPivot.y)) << "the knob at the centre";
  PointSet notRootOutside(300, 300), notFaceInside(300, 300);
  for (int y = 0; y < 300; ++y) {
    for (int x = 0; x < 300; ++x) {
      if (!faceShape.Contains(x, y) && !(shot.At(x, y) == root)) notRootOutside.Add(x, y);
      if (faceShape.Contains(x, y) && !(shot.At(x, y) == face.At(x, y))) notFaceInside.Add(x, y);
    }
  }
  EXPECT_EQ(notRootOutside.Size(), 0) << "drawn outside the shape: " << notRootOutside.Sample();
  EXPECT_EQ(notFaceInside.FartherThan(100).Size(), 0)
      << "unlike the face beyond the hands' reach: " << notFaceInside.FartherThan(100).Sample();
  ExpectEscapeEndsClock(run, display(), clock);
}

TEST_F(ClockShape, MouseOutsideTheShapeDoesNotReachTheClock) {
  ProgramRun run(server(), ClockProgram());
  const Window clock = StartClock(run, server());
  ASSERT_NE(clock, kNoWindow);
  const Rect at = *WindowGeometry(display(), clock);

  // A right click on the cut-away corner reaches the root: no menu.
  const auto before = run.Windows();
  Click(display(), At(at, kCutAwayCorner), Button::Right);
  EXPECT_FALSE(WaitUntil([&] { return run.Windows() != before; }, 500ms))
      << "a window opened after a right click outside the shape:\n" << DescribeWindows(display());
  // A drag from there moves nothing either.
  Drag(display(), At(at, kCutAwayCorner), At(at, {kCutAwayCorner.x + 60, kCutAwayCorner.y + 40}));
  EXPECT_FALSE(WaitUntil([&] { return WindowGeometry(display(), clock) != at; }, 400ms))
      << "a drag outside the shape moved the clock to " << WindowGeometry(display(), clock).value_or(Rect{});

  // The same click on the face opens the clock's popup menu.
  Click(display(), At(at, kBareFacePoint), Button::Right);
  const Window menu = run.WaitForNewWindow(before);
  ASSERT_NE(menu, kNoWindow);
  EXPECT_TRUE(IsOverrideRedirect(display(), menu)) << "a popup bypasses the window manager";
  EXPECT_EQ(WindowPid(display(), menu), WindowPid(display(), clock));
  SaveScreenshot(display(), "popup-on-the-face");

  ASSERT_TRUE(TapKey(display(), "Escape"));  // closes the menu only
  EXPECT_TRUE(WaitUntil([&] { return !IsWindowViewable(display(), menu); })) << "the menu stayed open";
  EXPECT_TRUE(run.IsRunning());
  ExpectEscapeEndsClock(run, display(), clock);
}

TEST_F(ClockShape, SkinWithoutAFaceGivesAPlainSquareWithTheHands) {
  ProgramRun run(server(), ClockProgram());
  // "灰色": the default skin's hands without its face.
  run.Copy(kDefaultSkinDir, "skins/灰色");
  run.Remove(std::string("skins/灰色/") + std::string(kFaceFileName));
  run.WriteFile(kSettingsFile, SettingsIni("\xBB\xD2\xC9\xAB", false));
  const Window clock = StartClock(run, server());
  ASSERT_NE(clock, kNoWindow);

  EXPECT_EQ(WindowGeometry(display(), clock), (Rect{490, 362, 300, 300}));
  const std::vector<Rect> shape = ShapeRectangles(display(), clock);
  EXPECT_TRUE(!IsShaped(display(), clock) || shape == std::vector<Rect>{kWholeWindow})
      << "the window is cut though there is no face: " << shape.size() << " rectangles";
  EXPECT_EQ(PointsOf(shape, 300, 300).Size(), 300 * 300);

  // One colour, the button face, everywhere the hands do not reach; the
  // hands on it, the red second hand among them.
  const Image shot = Shot(display(), clock);
  SaveShot(shot, "square-without-face");
  const Pixel ground = shot.At(kCutAwayCorner.x, kCutAwayCorner.y);
  EXPECT_EQ(ground.a, 255);
  EXPECT_NE(ground, Pixel::FromRgb(server().Options().rootRgb)) << "the corner is part of the window";
  EXPECT_TRUE(ground.r == ground.g && ground.g == ground.b) << "a grey button face, not " << ground;
  PointSet notGround(300, 300);
  for (int y = 0; y < 300; ++y) {
    for (int x = 0; x < 300; ++x) {
      if (!(shot.At(x, y) == ground)) notGround.Add(x, y);
    }
  }
  EXPECT_EQ(notGround.FartherThan(100).Size(), 0) << "not the ground colour: " << notGround.FartherThan(100).Sample();
  EXPECT_GT(notGround.Size(), 300) << "the three hands are drawn";
  EXPECT_GT(RedPixels(shot).Size(), 50) << "the second hand is drawn";
  ExpectEscapeEndsClock(run, display(), clock);
}

}  // namespace
}  // namespace clockscreen
