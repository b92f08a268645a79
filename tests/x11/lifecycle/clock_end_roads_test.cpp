// The clock's own ways to end, on a real X server: Esc and the system's close
// command end the message loop, "退出(&X)" in the popup menu ends the program
// from its handler. Each ends with exit code 0 and runs the cleanup routine
// exactly once. The X server going away under it ends it too: the cleanup
// routine once, exit code 1.
#include "end_trace.h"
#include "x11_harness.h"

namespace {

using namespace x11test;
using namespace lifecycle_test;

using Lines = std::vector<std::string>;

// Names on disk are UTF-8 (the program maps its GBK paths onto them).
constexpr char kSettingsFile[] = "\xE9\x85\x8D\xE7\xBD\xAE.ini";  // 配置.ini

class ClockEndRoads : public X11Test {
 protected:
  ProgramOptions Options() const {
    ProgramOptions options = ClockProgram();
    options.environment = trace_.Environment();
    return options;
  }

  // Starts the clock and waits until its face is drawn.
  Window StartShown(ProgramRun& run) {
    run.Start();
    const Window clock = run.WaitForWindow();
    if (clock == kNoWindow) return kNoWindow;
    const Pixel root = Pixel::FromRgb(server().Options().rootRgb);
    const bool painted = WaitUntil([&] { return CaptureWindow(display(), clock).At(150, 150) != root; });
    EXPECT_TRUE(painted) << "the clock never drew its face";
    return painted ? clock : kNoWindow;
  }

  EndTrace trace_;
};

TEST_F(ClockEndRoads, EscapeEndsWithOneCleanup) {
  ProgramRun run(server(), Options());
  const Window clock = StartShown(run);
  ASSERT_NE(clock, kNoWindow);
  ASSERT_TRUE(GiveFocus(display(), clock));
  TapKey(display(), "Escape");
  EXPECT_EQ(run.WaitForExit(), 0);
  EXPECT_EQ(trace_.Lines(), Lines{"cleanup"});
}

TEST_F(ClockEndRoads, SystemCloseEndsWithOneCleanup) {
  ProgramRun run(server(), Options());
  const Window clock = StartShown(run);
  ASSERT_NE(clock, kNoWindow);
  ASSERT_TRUE(SendDeleteWindow(display(), clock));
  EXPECT_EQ(run.WaitForExit(), 0);
  EXPECT_EQ(trace_.Lines(), Lines{"cleanup"});
}

TEST_F(ClockEndRoads, ExitMenuItemEndsWithOneCleanupAndWritesNoSettings) {
  ProgramRun run(server(), Options());
  ASSERT_FALSE(run.Exists(kSettingsFile)) << "the program directory should start without settings";
  const std::vector<std::string> filesBefore = run.List();
  const Window clock = StartShown(run);
  ASSERT_NE(clock, kNoWindow);

  const auto before = run.Windows();
  const auto face = WindowGeometry(display(), clock);
  ASSERT_TRUE(face);
  Click(display(), face->Centre(), Button::Right);
  const Window menu = run.WaitForNewWindow(before);
  ASSERT_NE(menu, kNoWindow);
  TapKey(display(), "x");  // 退出(&X)

  EXPECT_EQ(run.WaitForExit(), 0);
  EXPECT_EQ(trace_.Lines(), Lines{"cleanup"});
  // Ending is no change of the settings: nothing was written beside the clock.
  EXPECT_FALSE(run.Exists(kSettingsFile));
  EXPECT_EQ(run.List(), filesBefore);
}

// The server dies (or the session ends) under the running clock. Qt's X
// plugin then calls exit(); the platform takes that over: the cleanup
// routine once, exit code 1, and no static object of the program destroyed
// after it (a sanitizer build reported a use of freed memory here).
TEST_F(ClockEndRoads, LosingTheXServerEndsWithOneCleanupAndExitCodeOne) {
  ProgramRun run(server(), Options());
  ASSERT_NE(StartShown(run), kNoWindow);
  server().Kill();
  EXPECT_EQ(run.WaitForExit(), 1);
  EXPECT_EQ(trace_.Lines(), Lines{"cleanup"});
  const std::string err = run.Stderr();
  for (const char* report : {"AddressSanitizer", "LeakSanitizer", "runtime error"})
    EXPECT_EQ(err.find(report), std::string::npos) << err;
}

}  // namespace
