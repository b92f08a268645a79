// The harness tested against its probe program (x11_probe_app): what the
// scenario tests of the real program rely on, on a bare Xvfb and under
// openbox.
#include <X11/keysym.h>
#include <gtest/gtest-spi.h>
#include <signal.h>

#include <cerrno>
#include <fstream>
#include <sstream>

#include "x11_harness.h"

namespace {

using namespace x11test;
using namespace std::chrono_literals;

constexpr Pixel kProbeBlue{0, 0, 255, 255};

// The probe's mask: a 300x300 square without 50-pixel squares at its corners.
bool InProbeShape(int x, int y) {
  // The union of an upright and a level bar, with exclusive far edges: (50, 0) lies in the upright
  // bar, (49, 49) in neither.
  return (x >= 50 && x < 250 && y >= 0 && y < 300) || (x >= 0 && x < 300 && y >= 50 && y < 250);
}

ProgramOptions ProbeOptions() {
  ProgramOptions options;
  options.programDir = PROBE_PROGRAM_DIR_PATH;
  options.executable = "x11_probe_app";
  return options;
}

XServerOptions Screen(int width, int height) {
  XServerOptions options;
  options.width = width;
  options.height = height;
  return options;
}

XServerOptions WithWindowManager() {
  XServerOptions options;
  options.windowManager = true;
  return options;
}

// The probe's log lines that begin with `prefix`.
std::vector<std::string> Events(const ProgramRun& run, const std::string& prefix) {
  // The log is read afresh on each call, and a log that cannot be read counts as empty, so tests
  // can poll this before the probe has written anything.
  std::vector<std::string> lines;
  std::istringstream log(run.ReadFile("probe-events.txt").value_or(""));
  for (std::string line; std::getline(log, line);) {
    if (line.rfind(prefix, 0) == 0) lines.push_back(line);
  }
  return lines;
}

// Signal 0 sends nothing and only checks that the pid exists. An ended process that nobody has
// reaped still exists, so ESRCH means ended and reaped.
bool ProcessIsGone(pid_t pid) { return kill(pid, 0) == -1 && errno == ESRCH; }

Point Offset(const Rect& r, int dx, int dy) { return {r.x + dx, r.y + dy}; }

// Holds the start and the drag check that the probe tests share. The fixtures derived from it
// change only the server options, so the same steps run under other conditions.
class ProbeOnBareServer : public X11Test {
 protected:
  // The probe painted and shown: its window, or kNoWindow (with a failure).
  Window StartProbe(ProgramRun& run) {
    run.Start();
    const Window window = run.WaitForWindow();
    if (window == kNoWindow) return kNoWindow;
    // A window can be mapped before its first drawing, so the middle pixel is polled until it
    // turns blue; a capture taken earlier could show an unpainted window.
    const bool painted = WaitUntil([&] { return CaptureWindow(display(), window).At(150, 150) == kProbeBlue; });
    EXPECT_TRUE(painted) << "the probe never painted its window";
    return window;
  }

  // Drags the window by its middle and expects it to follow the pointer;
  // `systemMove` says whether the window manager or the probe moved it.
  void ExpectDragMovesWindow(ProgramRun& run, Window window, int systemMove) {
    // The start is read from the server, so the expected place does not depend on the screen size
    // or on who placed the window.
    const auto start = WindowGeometry(display(), window);
    ASSERT_TRUE(start);
    const Rect expected{start->x + 100, start->y + 50, 300, 300};
    // Both ends are the same spot of the window, before and after the move: with the window at
    // (490, 362) the pointer goes from (640, 512) to (740, 562), which is 100 right and 50 down.
    Drag(display(), Offset(*start, 150, 150), Offset(*start, 250, 200));
    EXPECT_TRUE(WaitUntil([&] { return WindowGeometry(display(), window) == expected; }))
        << "at " << *WindowGeometry(display(), window) << ", expected " << expected;
    // The whole list is compared, so the run must have logged exactly one move. A second drag in
    // the same run would fail here.
    EXPECT_EQ(Events(run, "system-move"), std::vector<std::string>{"system-move " + std::to_string(systemMove)});
  }
};

// With a window manager running, the same drag is expected to log system-move 1 instead of 0.
class ProbeUnderOpenbox : public ProbeOnBareServer {
 protected:
  XServerOptions ServerOptions() const override { return WithWindowManager(); }
};

// The screen is 100 pixels narrower than the 300-pixel probe, so a centred window sticks out by 50
// on either side.
class ProbeOnNarrowScreen : public ProbeOnBareServer {
 protected:
  XServerOptions ServerOptions() const override { return Screen(200, 600); }
};

TEST_F(ProbeOnBareServer, StartsCentredWithTheShapeOfItsMask) {
  ProgramRun run(server(), ProbeOptions());
  // Must come before StartProbe, which launches the program: the test expects the probe to log
  // this text as its input.
  run.WriteFile("probe-input.txt", "written before start");
  const Window window = StartProbe(run);
  ASSERT_NE(window, kNoWindow);

  // The centre of a 1280x1024 screen: (1280 - 300) / 2 = 490 and (1024 - 300) / 2 = 362.
  EXPECT_EQ(WindowGeometry(display(), window), (Rect{490, 362, 300, 300}));
  EXPECT_EQ(WindowTitle(display(), window), "Probe main");
  EXPECT_FALSE(IsOverrideRedirect(display(), window));
  EXPECT_TRUE(IsShaped(display(), window));
  EXPECT_EQ(Events(run, "input"), std::vector<std::string>{"input written before start"});

  const auto shape = ShapeRectangles(display(), window);
  // The scan goes 5 pixels past each edge, so a shape that is too large is found as well as one
  // too small. Counting the mismatches gives one failure instead of one per pixel.
  int wrong = 0;
  for (int y = -5; y < 305; ++y) {
    for (int x = -5; x < 305; ++x) wrong += ShapeContains(shape, x, y) != InProbeShape(x, y);
  }
  EXPECT_EQ(wrong, 0) << "pixels where the X shape and the probe's mask differ";

  // The root shows through outside the shape.
  const Image shot = CaptureWindow(display(), window);
  const Pixel root = Pixel::FromRgb(server().Options().rootRgb);
  // One point in each cut corner, the middle, and points near the ends of the bars. (299, 249) and
  // (249, 299) are the last pixels inside, since 300 and 250 are already outside.
  const struct {
    Point at;
    Pixel expected;
  } kSamples[] = {{{10, 10}, root},          {{290, 10}, root},          {{10, 290}, root},
                  {{290, 290}, root},        {{150, 150}, kProbeBlue},   {{60, 5}, kProbeBlue},
                  {{5, 60}, kProbeBlue},     {{299, 249}, kProbeBlue},   {{249, 299}, kProbeBlue}};
  for (const auto& sample : kSamples) {
    EXPECT_EQ(shot.At(sample.at.x, sample.at.y), sample.expected) << "at " << sample.at;
  }

  const auto png = SaveScreenshot(display(), "probe-centred");
  std::ifstream file(png, std::ios::binary);
  // Filled with zeros first, so a file that is missing or too short cannot match the eight bytes
  // that begin every PNG.
  std::string signature(8, '\0');
  file.read(signature.data(), 8);
  EXPECT_EQ(signature, "\x89PNG\r\n\x1a\n") << png;
}

TEST_F(ProbeOnBareServer, ClickOutsideTheShapeDoesNotReachTheWindow) {
  ProgramRun run(server(), ProbeOptions());
  const Window window = StartProbe(run);
  ASSERT_NE(window, kNoWindow);
  const Rect at = *WindowGeometry(display(), window);

  Click(display(), Offset(at, 10, 10));    // a cut-away corner
  Click(display(), Offset(at, 150, 150));  // the middle
  // Events arrive in order: once the second press is in, the first had its chance.
  ASSERT_TRUE(WaitUntil([&] { return !Events(run, "press").empty(); }));
  // Had the corner click reached the probe, its line would stand before this one and the lists
  // would differ.
  EXPECT_EQ(Events(run, "press"), std::vector<std::string>{"press 1 150 150"});
}

TEST_F(ProbeOnBareServer, DragMovesTheWindowByHand) {
  ProgramRun run(server(), ProbeOptions());
  const Window window = StartProbe(run);
  ASSERT_NE(window, kNoWindow);
  ExpectDragMovesWindow(run, window, 0);
}

TEST_F(ProbeUnderOpenbox, DragMovesTheWindowThroughTheWindowManager) {
  ProgramRun run(server(), ProbeOptions());
  const Window window = StartProbe(run);
  ASSERT_NE(window, kNoWindow);
  ExpectDragMovesWindow(run, window, 1);
}

TEST_F(ProbeOnBareServer, EscapeEndsTheProgramWithItsExitCode) {
  // The two cases cover both ways of sending the key, by name and by keysym, and an exit code
  // other than 0 shows that the program's own code is handed back.
  const struct {
    std::map<std::string, std::string> environment;
    bool byKeysym;
    int exitCode;
  } kCases[] = {{{}, false, 0}, {{{"PROBE_EXIT_CODE", "7"}}, true, 7}};
  for (const auto& c : kCases) {
    SCOPED_TRACE("exit code " + std::to_string(c.exitCode));
    ProgramOptions options = ProbeOptions();
    options.environment = c.environment;
    ProgramRun run(server(), options);
    const Window window = StartProbe(run);
    ASSERT_NE(window, kNoWindow);
    // Key presses go to the window with the focus, and no window manager runs here to assign it.
    ASSERT_TRUE(GiveFocus(display(), window));
    EXPECT_TRUE(HasFocus(display(), window));
    ASSERT_TRUE(c.byKeysym ? TapKeysym(display(), XK_Escape) : TapKey(display(), "Escape"));
    EXPECT_EQ(run.WaitForExit(), c.exitCode);
    EXPECT_EQ(Events(run, "escape").size(), 1u);
  }
}

TEST_F(ProbeOnBareServer, MenuOpensASecondWindowThatClosesPolitely) {
  ProgramRun run(server(), ProbeOptions());
  const Window window = StartProbe(run);
  ASSERT_NE(window, kNoWindow);

  // Taken before the click, so that the menu counts as new against this list.
  const auto before = run.Windows();
  Click(display(), Offset(*WindowGeometry(display(), window), 150, 150), Button::Right);
  const Window menu = run.WaitForNewWindow(before);
  ASSERT_NE(menu, kNoWindow);
  EXPECT_TRUE(IsOverrideRedirect(display(), menu));

  ASSERT_TRUE(TapKey(display(), "s"));  // the menu's access key
  const Window second = run.WaitForWindowMatching(
      [&](Window w) { return WindowTitle(display(), w) == "Probe second"; }, "window \"Probe second\"");
  ASSERT_NE(second, kNoWindow);
  EXPECT_EQ(AtomListProperty(display(), second, "_NET_WM_WINDOW_TYPE"),
            (std::vector<std::string>{"_NET_WM_WINDOW_TYPE_UTILITY", "_NET_WM_WINDOW_TYPE_NORMAL"}));
  // Waits for the menu to go first, because the exact list below has no place for a third window.
  EXPECT_TRUE(WaitUntil([&] { return !IsWindowViewable(display(), menu); }));
  EXPECT_EQ(run.Windows(), (std::vector<Window>{window, second}));

  EXPECT_TRUE(SendDeleteWindow(display(), second));
  EXPECT_TRUE(WaitUntil([&] { return run.Windows() == std::vector<Window>{window}; }));
  // The log line shows that the probe handled the request itself; the window disappearing would
  // not prove that alone.
  EXPECT_TRUE(WaitUntil([&] { return !Events(run, "second-closed").empty(); }));
  EXPECT_TRUE(run.IsRunning());
}

TEST_F(ProbeOnNarrowScreen, WindowWiderThanTheScreenIsCapturedInPlace) {
  ProgramRun run(server(), ProbeOptions());
  run.Start();
  const Window window = run.WaitForWindow();
  ASSERT_NE(window, kNoWindow);
  // Centring gives (200 - 300) / 2 = -50 across and (600 - 300) / 2 = 150 down.
  EXPECT_EQ(WindowGeometry(display(), window), (Rect{-50, 150, 300, 300}));
  ASSERT_TRUE(WaitUntil([&] { return CaptureWindow(display(), window).At(150, 150) == kProbeBlue; }));

  const Image shot = CaptureWindow(display(), window);
  // Window x 10 is screen x -40, where there is nothing to capture, while x 60 is screen x 10. The
  // image keeps window coordinates even though part of the window is off the screen.
  EXPECT_EQ(shot.At(10, 150), Pixel{}) << "off the screen: transparent";
  EXPECT_EQ(shot.At(60, 150), kProbeBlue);
  EXPECT_EQ(shot.At(60, 10), kProbeBlue);
  EXPECT_EQ(CaptureScreen(display()).At(5, 5), Pixel::FromRgb(server().Options().rootRgb));
  SaveScreenshot(display(), "narrow-screen");
}

TEST_F(ProbeOnBareServer, WaitForExitKillsAProgramThatDoesNotEnd) {
  ProgramRun run(server(), ProbeOptions());
  ASSERT_NE(StartProbe(run), kNoWindow);
  const pid_t pid = run.Pid();
  // The probe has no reason to end, so the wait must run out. The macro catches the failure this
  // reports and fails the test only if it does not come.
  EXPECT_NONFATAL_FAILURE(run.WaitForExit(200ms), "did not exit within 200 ms");
  EXPECT_FALSE(run.IsRunning());
  EXPECT_TRUE(ProcessIsGone(pid));
}

TEST_F(ProbeOnBareServer, FakeTimeReachesTheProgramThroughEnvironmentOrWrapper) {
  X11_NEEDS(!LibFaketimePath().empty(), "libfaketime");
  ProgramOptions preload = ProbeOptions();
  // The @ sets a starting time from which the clock runs on.
  preload.environment = FakeTimeEnvironment("@2031-05-06 07:08:09");
  ProgramOptions wrapped = ProbeOptions();
  wrapped.commandPrefix = {"faketime", "-f", "@2031-05-06 07:08:09"};
  for (const ProgramOptions& options : {preload, wrapped}) {
    SCOPED_TRACE(options.commandPrefix.empty() ? "LD_PRELOAD" : "faketime wrapper");
    // Without the wrapper installed only the second case is skipped; the preload case has run by
    // then.
    if (!options.commandPrefix.empty() && FindInPath("faketime").empty()) continue;
    ProgramRun run(server(), options);
    ASSERT_NE(StartProbe(run), kNoWindow) << "found by process group even behind the wrapper";
    const auto start = Events(run, "start");
    ASSERT_EQ(start.size(), 1u);
    // Compared only up to the minute, as the clock keeps running: from second 09 there are 51
    // seconds before the text would change.
    EXPECT_EQ(start[0].rfind("start 2031-05-06T07:08:", 0), 0u) << start[0];
  }
}

TEST_F(ProbeOnBareServer, TheCopyOfTheProgramDirectoryIsTheTestsToChange) {
  namespace fs = std::filesystem;
  const fs::path original = PROBE_PROGRAM_DIR_PATH;
  const std::string gbkName = "\xC5\xE4\xD6\xC3.ini";  // "配置.ini" in GBK
  // The length is given because the text holds a NUL, where a plain literal would end. Thirteen
  // bytes are spelled out and the fourteenth is the literal's terminator, so CR LF, bytes that are
  // not UTF-8 and a final NUL must all survive the round trip.
  const std::string bytes("[a]\r\nb=\xB6\xFE\0end", 14);
  // Declared outside the block so the path can still be checked once the run, and its directory,
  // are gone.
  fs::path copy;
  {
    ProgramRun run(server(), ProbeOptions());
    copy = run.Dir();
    EXPECT_NE(copy, original);
    EXPECT_EQ(run.List("skins"), (std::vector<std::string>{"first", "second"}));

    run.WriteFile(gbkName, bytes);
    EXPECT_EQ(run.ReadFile(gbkName), bytes);
    run.Remove("skins/first/picture.txt");
    EXPECT_FALSE(run.Exists("skins/first/picture.txt"));
    run.Copy("skins/second", "skins/third");
    EXPECT_EQ(run.ReadFile("skins/third/picture.txt"), "second skin\n");
    EXPECT_EQ(run.ReadFile("no such file"), std::nullopt);
  }
  EXPECT_FALSE(fs::exists(copy)) << "removed after a passing test";
  // The file removed above still exists here, so the changes touched the copy alone.
  EXPECT_TRUE(fs::exists(original / "skins/first/picture.txt"));
  EXPECT_FALSE(fs::exists(original / gbkName));
}

TEST_F(ProbeOnBareServer, UnknownKeyNameFailsTheTest) {
  EXPECT_NONFATAL_FAILURE(TapKey(display(), "NoSuchKeyName"), "no key for \"NoSuchKeyName\"");
}

TEST(XServerLifetime, LeavesNoProcessBehind) {
  X11_NEEDS(XServer::IsAvailable(), "Xvfb");
  X11_NEEDS(XServer::IsWindowManagerAvailable(), "openbox");
  // Filled in while the processes live and checked after the block has destroyed their owners.
  pid_t server = 0, windowManager = 0, wrapper = 0, program = 0;
  std::string socket;
  {
    XServer x(WithWindowManager());
    server = x.ServerPid();
    windowManager = x.WindowManagerPid();
    // The socket's name is X and the display number, so the leading colon is dropped: ":5" gives
    // X5.
    socket = "/tmp/.X11-unix/X" + x.DisplayName().substr(1);
    EXPECT_TRUE(std::filesystem::exists(socket));
    // Behind a wrapper when there is one, so the program is a grandchild.
    ProgramOptions options = ProbeOptions();
    // An offset of +0 leaves the time as it is; only the extra process in between is wanted.
    if (!FindInPath("faketime").empty()) options.commandPrefix = {"faketime", "-f", "+0"};
    // Declared after the server, so it is destroyed first and the program ends while its display
    // still exists.
    ProgramRun run(x, options);
    run.Start();
    const Window window = run.WaitForWindow();
    ASSERT_NE(window, kNoWindow);
    wrapper = run.Pid();
    program = WindowPid(x.display(), window).value_or(0);
    // A pid of 0 would make the check below ask about the test's own process group.
    ASSERT_NE(program, 0);
  }
  // ESRCH, not a zombie: each was ended and reaped.
  for (pid_t pid : {program, wrapper, windowManager, server}) EXPECT_TRUE(ProcessIsGone(pid)) << "pid " << pid;
  // The socket itself is not checked: a server of a test running beside this
  // one may take the freed display number, and its socket, at once.
}

}  // namespace
