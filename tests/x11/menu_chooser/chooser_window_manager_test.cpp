// The skin chooser under a window manager (openbox): it gets a frame with a
// caption bar, stands about in the middle of the screen, and closes and
// applies choices as on a bare server.
#include <cstdlib>
#include <string>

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

TEST_F(ChooserUnderWindowManager, IsFramedAndRoughlyCentredAndItsCloseBoxChangesNothing) {
  ProgramRun run(server(), ClockProgram());
  const Window clock = StartClock(run, display());
  ASSERT_NE(clock, kNoWindow);
  const Window chooser = OpenChooser(run, display(), At(GeometryOf(display(), clock), kFaceSpot.x, kFaceSpot.y));
  ASSERT_NE(chooser, kNoWindow);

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
