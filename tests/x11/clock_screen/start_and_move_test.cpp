// Where the clock appears, what a task bar and a window manager learn of it,
// and how the left button moves it: by hand on a bare server, through the
// window manager's own move under openbox.
#include <algorithm>
#include <cmath>

#include "clock_run.h"
#include "face_pixels.h"
#include "x11_harness.h"
#include "x_facts.h"

namespace clockscreen {
namespace {

using namespace x11test;
using namespace std::chrono_literals;

// On the face between the numerals IX and X, farther out than any hand.
constexpr Point kBareFacePoint{30, 150};

Point At(const Rect& window, Point inWindow) { return {window.x + inWindow.x, window.y + inWindow.y}; }
Rect Moved(const Rect& r, int dx, int dy) { return {r.x + dx, r.y + dy, r.width, r.height}; }

bool Contains(const std::vector<std::string>& list, const std::string& item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

// A point in the middle of the hour or the minute hand, well away from the
// pivot: a pixel unlike the face, as are its four neighbours, and clear of
// the red second hand. Nothing when no such point shows.
std::optional<Point> PointOnAHand(const Image& shot, const Image& face) {
  const PointSet hands = DifferingPixels(shot, face, {0, 0, 300, 300})
                             .Within(NonWhitePixels(face))
                             .Minus(RedPixels(shot).Grown(4));
  std::optional<Point> best;
  double bestScore = 1e9;
  for (const Point& p : hands.Points()) {
    const bool inner = hands.Contains(p.x - 1, p.y) && hands.Contains(p.x + 1, p.y) && hands.Contains(p.x, p.y - 1) &&
                       hands.Contains(p.x, p.y + 1);
    const double score = std::abs(std::hypot(p.x - kPivot.x, p.y - kPivot.y) - 45);
    if (inner && score < bestScore) {
      bestScore = score;
      best = p;
    }
  }
  return best;
}

// The window stays where it is for a while (a move would come in well
// within this time).
void ExpectStaysAt(Display* display, Window window, const Rect& at, const char* after) {
  EXPECT_FALSE(WaitUntil([&] { return WindowGeometry(display, window) != at; }, 400ms))
      << after << ": moved to " << WindowGeometry(display, window).value_or(Rect{}) << " from " << at;
}

class ClockOnBareServer : public X11Test {
 protected:
  // Drags on the bare face and on a hand move the clock by the pointer's
  // movement; clicks without movement leave it in place.
  void ExpectLeftButtonMovesTheClock(ProgramRun& run, Window clock) {
    const Image face = DefaultFace(run);
    ASSERT_FALSE(face.Empty());
    Rect at = *WindowGeometry(display(), clock);

    Drag(display(), At(at, kBareFacePoint), At(Moved(at, 120, 70), kBareFacePoint));
    const Rect byFace = Moved(at, 120, 70);
    EXPECT_TRUE(WaitUntil([&] { return WindowGeometry(display(), clock) == byFace; }))
        << "a drag on the face: at " << WindowGeometry(display(), clock).value_or(Rect{}) << ", expected "
        << byFace;
    at = WindowGeometry(display(), clock).value_or(byFace);

    const std::optional<Point> hand = PointOnAHand(Shot(display(), clock), face);
    ASSERT_TRUE(hand) << "no hour or minute hand found on the face";
    Drag(display(), At(at, *hand), At(Moved(at, -90, 40), *hand));
    const Rect byHand = Moved(at, -90, 40);
    EXPECT_TRUE(WaitUntil([&] { return WindowGeometry(display(), clock) == byHand; }))
        << "a drag that starts on a hand at " << *hand << ": at "
        << WindowGeometry(display(), clock).value_or(Rect{}) << ", expected " << byHand;
    at = WindowGeometry(display(), clock).value_or(byHand);

    Click(display(), At(at, kBareFacePoint));
    ExpectStaysAt(display(), clock, at, "a click on the face");
    Click(display(), At(at, *hand));
    ExpectStaysAt(display(), clock, at, "a click on a hand");

    // Painted in its new place: the face shows there, not the root.
    const Pixel faceThere = face.At(kBareFacePoint.x, kBareFacePoint.y);
    EXPECT_TRUE(WaitUntil([&] { return Shot(display(), clock).At(kBareFacePoint.x, kBareFacePoint.y) == faceThere; }))
        << "the moved clock does not show its face";
    EXPECT_TRUE(run.IsRunning());
  }
};

class ClockUnderOpenbox : public ClockOnBareServer {
 protected:
  XServerOptions ServerOptions() const override {
    XServerOptions options;
    options.windowManager = true;
    return options;
  }
};

TEST(ClockStart, CentresOnTheScreenWhateverItsSize) {
  X11_NEEDS(XServer::IsAvailable(), "Xvfb");
  const struct {
    int width, height;
    Point expected;  // ((W - 300) / 2, (H - 300) / 2), rounded toward zero
  } kScreens[] = {
      {1280, 1024, {490, 362}},
      {1023, 768, {361, 234}},
      {200, 600, {-50, 150}},  // narrower than the clock
      {640, 251, {170, -24}},  // lower than the clock: -49 / 2 rounds toward zero
  };
  for (const auto& screen : kScreens) {
    SCOPED_TRACE(testing::Message() << "screen " << screen.width << "x" << screen.height);
    XServerOptions options;
    options.width = screen.width;
    options.height = screen.height;
    XServer server(options);
    ProgramRun run(server, ClockProgram());
    const Window clock = StartClock(run, server);
    ASSERT_NE(clock, kNoWindow);
    const Rect expected{screen.expected.x, screen.expected.y, 300, 300};
    EXPECT_EQ(WindowGeometry(server.display(), clock), expected);
    EXPECT_EQ(OuterGeometry(server.display(), clock), expected) << "no frame around the clock";
    SaveShot(CaptureScreen(server.display()),
             "screen-" + std::to_string(screen.width) + "x" + std::to_string(screen.height));
    ExpectEscapeEndsClock(run, server.display(), clock);
  }
}

TEST_F(ClockOnBareServer, IsAnOrdinaryWindowWithATaskBarEntry) {
  ProgramRun run(server(), ClockProgram());
  const Window clock = StartClock(run, server());
  ASSERT_NE(clock, kNoWindow);
  SaveShot(Shot(display(), clock), "clock");

  // What a task bar needs: an ordinary managed window of its own, no owner,
  // not kept off the task bar, the program's icon, and no caption text.
  EXPECT_FALSE(IsOverrideRedirect(display(), clock));
  EXPECT_FALSE(IsTransient(display(), clock));
  EXPECT_TRUE(Contains(AtomListProperty(display(), clock, "_NET_WM_WINDOW_TYPE"), "_NET_WM_WINDOW_TYPE_NORMAL"));
  EXPECT_FALSE(Contains(AtomListProperty(display(), clock, "_NET_WM_STATE"), "_NET_WM_STATE_SKIP_TASKBAR"));
  EXPECT_EQ(WindowTitle(display(), clock), "");
  // The icon comes once the face has been painted.
  std::vector<IconSize> icons;
  EXPECT_TRUE(WaitUntil([&] { return !(icons = IconSizes(display(), clock)).empty(); })) << "no _NET_WM_ICON";
  for (int side : {16, 32, 48, 64, 128}) {
    EXPECT_TRUE(std::find(icons.begin(), icons.end(), IconSize{side, side}) != icons.end())
        << "no " << side << "x" << side << " picture in _NET_WM_ICON";
  }
  ExpectEscapeEndsClock(run, display(), clock);
}

TEST_F(ClockOnBareServer, LeftButtonDragsTheClockByHand) {
  ProgramRun run(server(), ClockProgram());
  const Window clock = StartClock(run, server());
  ASSERT_NE(clock, kNoWindow);
  ExpectLeftButtonMovesTheClock(run, clock);
  ExpectEscapeEndsClock(run, display(), clock);
}

TEST_F(ClockUnderOpenbox, IsCentredUnframedAndDraggedByTheWindowManager) {
  ProgramRun run(server(), ClockProgram());
  const Window clock = StartClock(run, server());
  ASSERT_NE(clock, kNoWindow);
  const Rect centred{490, 362, 300, 300};
  EXPECT_EQ(WindowGeometry(display(), clock), centred);
  EXPECT_EQ(OuterGeometry(display(), clock), centred) << "the window manager's frame adds nothing";
  EXPECT_TRUE(IsWindowViewable(display(), clock));
  ExpectLeftButtonMovesTheClock(run, clock);
  EXPECT_EQ(OuterGeometry(display(), clock), WindowGeometry(display(), clock));
  ExpectEscapeEndsClock(run, display(), clock);
}

}  // namespace
}  // namespace clockscreen
