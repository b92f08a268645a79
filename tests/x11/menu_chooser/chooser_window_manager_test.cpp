// The skin chooser under a window manager (openbox): it gets a fixed tool
// frame with a caption bar and a close box, no task-bar entry, cannot be
// minimised out of reach, stands about in the middle of the screen, and
// closes and applies choices as on a bare server.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "clock_scenario.h"
#include "window_placement.h"

namespace {

using namespace x11test;
using namespace menu_chooser;
using namespace std::chrono_literals;

constexpr Point kFaceSpot{200, 230};

class ChooserUnderWindowManager : public X11Test {
 protected:
  XServerOptions ServerOptions() const override {
    XServerOptions options;
    options.windowManager = true;
    return options;
  }
};

bool Holds(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// True when every row of `area` of the shot is one colour: a stretch of the
// caption bar with nothing drawn on it (no icon, no button).
bool PlainRows(const Image& shot, Rect area) {
  for (int y = area.y; y < area.y + area.height; ++y) {
    const Pixel first = shot.At(area.x, y);
    for (int x = area.x; x < area.x + area.width; ++x) {
      const Pixel p = shot.At(x, y);
      if (std::abs(p.r - first.r) + std::abs(p.g - first.g) + std::abs(p.b - first.b) > 24) return false;
    }
  }
  return true;
}

// The Motif hints' fields: flags, functions, decorations.
constexpr long kMotifFunctionsFlag = 1, kMotifDecorationsFlag = 2;
constexpr long kFunctionMove = 4, kFunctionClose = 32;
constexpr long kDecorTitle = 8, kDecorResizeHandle = 4, kDecorMenu = 16, kDecorMinimise = 32, kDecorMaximise = 64;

TEST_F(ChooserUnderWindowManager, IsAFixedToolFrameWithACaptionAndACloseBoxThatStaysWithinReach) {
  ProgramRun run(server(), ClockProgram());
  Window clock = kNoWindow, chooser = kNoWindow;
  ASSERT_TRUE(StartAndOpenChooser(run, display(), kFaceSpot, clock, chooser));

  // What the window asks for.
  const auto types = AtomListProperty(display(), chooser, "_NET_WM_WINDOW_TYPE");
  ASSERT_FALSE(types.empty());
  EXPECT_EQ(types.front(), "_NET_WM_WINDOW_TYPE_TOOLBAR") << "a tool window that is never minimised by itself";
  EXPECT_TRUE(Holds(types, "_NET_WM_WINDOW_TYPE_UTILITY"));
  const auto states = AtomListProperty(display(), chooser, "_NET_WM_STATE");
  for (const char* state : {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER", "_NET_WM_STATE_MODAL"})
    EXPECT_TRUE(Holds(states, state)) << state;
  const auto motif = Property32(display(), chooser, "_MOTIF_WM_HINTS");
  ASSERT_GE(motif.size(), 3u);
  EXPECT_EQ(motif[0] & (kMotifFunctionsFlag | kMotifDecorationsFlag), kMotifFunctionsFlag | kMotifDecorationsFlag);
  EXPECT_EQ(motif[1], kFunctionMove | kFunctionClose) << "moved and closed, nothing else";
  EXPECT_TRUE(motif[2] & kDecorTitle);
  EXPECT_EQ(motif[2] & (kDecorResizeHandle | kDecorMenu | kDecorMinimise | kDecorMaximise), 0)
      << "no sizing frame, window-menu button, minimise or maximise box";
  // What the window manager makes of it.
  const auto actions = AtomListProperty(display(), chooser, "_NET_WM_ALLOWED_ACTIONS");
  for (const char* action : {"_NET_WM_ACTION_CLOSE", "_NET_WM_ACTION_MOVE"})
    EXPECT_TRUE(Holds(actions, action)) << action;
  for (const char* action : {"_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT",
                             "_NET_WM_ACTION_RESIZE", "_NET_WM_ACTION_FULLSCREEN"})
    EXPECT_FALSE(Holds(actions, action)) << action;

  // What the frame shows: a caption bar with the title in the middle and a
  // close box at the right end; nothing at its left end (icon) and nothing
  // before the close box (minimise, maximise).
  const auto frame = OuterRect(display(), chooser);
  ASSERT_TRUE(frame);
  const Rect client = GeometryOf(display(), chooser);
  SaveScreenshot(display(), "chooser-frame");
  const Image shot = CaptureArea(display(), *frame);
  const int bar = client.y - frame->y;  // the caption bar's height
  ASSERT_GE(bar, 10);
  const Rect leftEnd{2, 2, 28, bar - 4}, beforeClose{frame->width - 56, 2, 32, bar - 4},
      closeBox{frame->width - 22, 2, 18, bar - 4};
  EXPECT_TRUE(PlainRows(shot, leftEnd)) << "something at the left end of the caption bar";
  EXPECT_TRUE(PlainRows(shot, beforeClose)) << "a box before the close box";
  EXPECT_FALSE(PlainRows(shot, closeBox)) << "no close box";

  // Minimise requests as a pager or a key binding sends them leave it on the
  // screen, and minimising the clock takes it along and brings it back.
  for (const auto how : {MinimiseRequest::ChangeState, MinimiseRequest::HiddenState}) {
    SCOPED_TRACE(how == MinimiseRequest::ChangeState ? "WM_CHANGE_STATE" : "_NET_WM_STATE_HIDDEN");
    RequestMinimise(display(), chooser, how);
    Pause(300ms);
    EXPECT_TRUE(WaitUntil([&] { return IsWindowViewable(display(), chooser); }, 2000ms)) << "the chooser went";
  }
  RequestMinimise(display(), clock, MinimiseRequest::ChangeState);
  EXPECT_TRUE(WaitUntil([&] { return !IsWindowViewable(display(), clock) && !IsWindowViewable(display(), chooser); }))
      << "the clock minimised without the chooser";
  ActivateAsTaskBar(display(), clock);
  EXPECT_TRUE(WaitUntil([&] { return IsWindowViewable(display(), clock) && IsWindowViewable(display(), chooser); }))
      << "the clock's task-bar button did not bring back both windows";

  // Covered by another window, it comes up again with a click on the clock.
  {
    const Rect around = *OuterRect(display(), chooser);
    const CoveringWindow cover(display(), {around.x - 10, around.y - 10, around.width + 20, around.height + 20});
    auto above = [&](Window upper, Window lower) {
      const auto order = StackingOrder(display());
      const auto u = std::find(order.begin(), order.end(), upper), l = std::find(order.begin(), order.end(), lower);
      return u != order.end() && l != order.end() && u > l;
    };
    ASSERT_TRUE(WaitUntil([&] { return above(cover.window(), chooser); })) << "the cover is not on top";
    const Rect face = GeometryOf(display(), clock);
    ASSERT_LT(face.y + 12, around.y - 10) << "the spot clicked lies clear of the cover";
    Click(display(), At(face, 150, 12));
    EXPECT_TRUE(WaitUntil([&] { return above(chooser, cover.window()) && above(chooser, clock); }))
        << "a click on the clock did not bring the chooser up";
  }

  ASSERT_TRUE(SendDeleteWindow(display(), chooser));
  ASSERT_TRUE(WaitUntil([&] { return ChooserGone(run, display()); })) << "the chooser stayed open";
  const Window menu = OpenPopupOnceResponsive(run, display(), At(GeometryOf(display(), clock), kFaceSpot.x, kFaceSpot.y));
  ASSERT_NE(menu, kNoWindow) << "the clock takes no input after the chooser closed";
  ASSERT_TRUE(TapKey(display(), "Escape"));
  ASSERT_TRUE(WaitUntil([&] { return !IsWindowViewable(display(), menu); }));
  EXPECT_EQ(EndWithEscape(run, display(), clock), 0);
}

TEST_F(ChooserUnderWindowManager, IsFramedAndRoughlyCentredAndItsCloseBoxChangesNothing) {
  ProgramRun run(server(), ClockProgram());
  Window clock = kNoWindow, chooser = kNoWindow;
  ASSERT_TRUE(StartAndOpenChooser(run, display(), kFaceSpot, clock, chooser));

  const Rect client = GeometryOf(display(), chooser);
  const auto frame = OuterRect(display(), chooser);
  ASSERT_TRUE(frame);
  SaveScreenshot(display(), "chooser-framed");
  EXPECT_TRUE(frame->Contains(client.x, client.y) &&
              frame->Contains(client.x + client.width - 1, client.y + client.height - 1))
      << "frame " << *frame << ", client " << client;
  EXPECT_GE(client.y - frame->y, 10) << "a caption bar above the client: frame " << *frame << ", client " << client;
  const Point middle = frame->Centre();
  const Point screenMiddle = server().ScreenRect().Centre();
  EXPECT_LE(std::abs(middle.x - screenMiddle.x), 20) << "frame " << *frame;
  EXPECT_LE(std::abs(middle.y - screenMiddle.y), 20) << "frame " << *frame;

  // The frame's close box sends WM_DELETE_WINDOW.
  ASSERT_TRUE(SendDeleteWindow(display(), chooser));
  ASSERT_TRUE(WaitUntil([&] { return ChooserGone(run, display()); })) << "the chooser stayed open";
  EXPECT_EQ(EndWithEscape(run, display(), clock), 0);
  EXPECT_FALSE(run.Exists(kSettingsFile));
}

// Each choice by the OK button closes the chooser with the pointer resting
// on the button. Whatever the closing window still hears of the mouse then
// must not reach the chooser's handlers: they would work on a window that
// is no longer loaded, which ends the program with a fatal error.
TEST_F(ChooserUnderWindowManager, ChoosingByTheOkButtonAgainAndAgainKeepsTheProgramRunning) {
  ProgramRun run(server(), ClockProgram());
  const Window clock = StartClock(run, display());
  ASSERT_NE(clock, kNoWindow);
  const Point spot = At(GeometryOf(display(), clock), kFaceSpot.x, kFaceSpot.y);
  const struct {
    std::string_view dir, gbk;
  } kSkins[] = {{kClassicDir, kClassicGbk}, {kBlueDir, kBlueGbk}};

  // The failure comes from a race between the closing window and the mouse
  // events around it, so one choice may not show it; a few in a row do.
  for (int round = 0; round < 8; ++round) {
    const auto& skin = kSkins[round % 2];
    SCOPED_TRACE("choice " + std::to_string(round + 1));
    const Window chooser = OpenChooser(run, display(), spot);
    ASSERT_NE(chooser, kNoWindow);
    const ChooserLayout layout = LayoutOf(GeometryOf(display(), chooser));
    const int entry = EntryOf(run, skin.dir);
    const ListView list = ReadList(display(), layout.list);
    ASSERT_TRUE(entry >= 0 && entry < static_cast<int>(list.entries.size()));
    Click(display(), list.entries[entry].Centre());
    ASSERT_TRUE(WaitUntil([&] { return ReadList(display(), layout.list).selected == entry; }));
    Click(display(), layout.button.Centre());

    ASSERT_TRUE(WaitUntil([&] { return ChooserGone(run, display()); })) << "OK did not close the chooser";
    ASSERT_TRUE(WaitUntil([&] { return run.ReadFile(kSettingsFile) == Settings(skin.gbk, "0"); }))
        << run.ReadFile(kSettingsFile).value_or("(no file)");
    // A fatal error shows within moments of the close.
    ASSERT_FALSE(WaitUntil([&] { return ReportedFatalError(run) || !run.IsRunning(); }, 300ms))
        << "the program failed after the chooser closed with the pointer on its OK button\n"
        << run.Describe();
  }
  EXPECT_EQ(EndWithEscape(run, display(), clock), 0);
}

}  // namespace
