// The skin chooser under a window manager (openbox): it gets a frame with a
// caption bar, stands about in the middle of the screen, and works as on a
// bare server.
#include <cstdlib>

#include "clock_scenario.h"
#include "window_placement.h"

namespace {

using namespace x11test;
using namespace menu_chooser;

class ChooserUnderWindowManager : public X11Test {
 protected:
  XServerOptions ServerOptions() const override {
    XServerOptions options;
    options.windowManager = true;
    return options;
  }
};

TEST_F(ChooserUnderWindowManager, IsFramedRoughlyCentredAndApplies) {
  ProgramRun run(server(), ClockProgram());
  const Window clock = StartClock(run, display());
  ASSERT_NE(clock, kNoWindow);
  const Window chooser = OpenChooser(run, display(), At(GeometryOf(display(), clock), 200, 230));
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

  // Choosing works through the window manager too: 经典 by a click on its
  // entry, then OK.
  const ChooserLayout layout = LayoutOf(client);
  const int classic = EntryOf(run, kClassicDir);
  const ListView list = ReadList(display(), layout.list);
  ASSERT_TRUE(classic >= 0 && classic < static_cast<int>(list.entries.size()));
  Click(display(), list.entries[classic].Centre());
  ASSERT_TRUE(WaitUntil([&] { return ReadList(display(), layout.list).selected == classic; }));
  Click(display(), layout.button.Centre());
  ASSERT_TRUE(WaitUntil([&] { return ChooserGone(run, display()); })) << "OK did not close the chooser";
  EXPECT_TRUE(WaitUntil([&] { return run.ReadFile(kSettingsFile) == Settings(kClassicGbk, "0"); }))
      << run.ReadFile(kSettingsFile).value_or("(no file)");

  // The clock is in charge again: the window manager gave it the focus.
  EXPECT_TRUE(WaitUntil([&] { return HasFocus(display(), clock); })) << "focus on 0x" << std::hex << FocusedWindow(display());
  ASSERT_TRUE(TapKey(display(), "Escape"));
  EXPECT_EQ(run.WaitForExit(), 0);
}

}  // namespace
