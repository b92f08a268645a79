// The end roads of a program on the platform, on a real X server: the last
// window closing, EndProgram and the fatal errors, told apart by exit code,
// stderr and the end trace (which shows whether and when the cleanup routine
// ran). The program is lifecycle_app; LIFECYCLE_MODE picks its road.
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <initializer_list>
#include <ostream>

#include "end_trace.h"
#include "lifecycle_protocol.h"
#include "process_memory.h"
#include "window_owner.h"
#include "x11_harness.h"

namespace {

using namespace x11test;
using namespace lifecycle;
using namespace lifecycle_test;
using namespace std::chrono_literals;

using Lines = std::vector<std::string>;

Lines TraceOf(std::initializer_list<std::string_view> lines) { return Lines(lines.begin(), lines.end()); }

// The main window's box colour, 0x00C08040 (0x00BBGGRR) in its definition.
constexpr Pixel kMainBoxColour{0x40, 0x80, 0xC0, 255};

constexpr char kBoxTimeoutVariable[] = "SKINCLOCK_FATAL_BOX_TIMEOUT_MS";

class LifecycleApp : public X11Test {
 protected:
  ProgramOptions Options(std::string_view mode) const {
    ProgramOptions options;
    options.programDir = LIFECYCLE_PROGRAM_DIR_PATH;
    options.executable = kExecutable;
    options.environment = trace_.Environment();
    options.environment[kModeVariable] = mode;
    // A fatal box that a test does not look at closes itself at once.
    options.environment[kBoxTimeoutVariable] = "0";
    return options;
  }

  // Starts the run and waits until the main window shows its box, so that
  // input reaches a window that Qt has mapped and painted.
  Window StartShown(ProgramRun& run) {
    run.Start();
    const Window main = run.WaitForWindowMatching(
        [&](Window w) { return WindowTitle(display(), w) == kMainCaption; }, "the main window");
    if (main == kNoWindow) return kNoWindow;
    const bool painted = WaitUntil([&] { return CaptureWindow(display(), main).At(100, 75) == kMainBoxColour; });
    EXPECT_TRUE(painted) << "the main window never showed its box";
    return painted ? main : kNoWindow;
  }

  void RightClickBox(Window main) {
    const auto where = WindowGeometry(display(), main);
    ASSERT_TRUE(where);
    Click(display(), where->Centre(), Button::Right);
  }

  // A run whose fatal box ("未载入欲访问窗口组件所在的窗口", from a right
  // click) waits for an answer.
  ProgramOptions UnansweredFatalBoxOptions() const {
    ProgramOptions options = Options(kModeFatalUnit);
    options.environment.erase(kBoxTimeoutVariable);
    return options;
  }

  // Starts the run, right-clicks the box and gives the fatal box's window
  // (kNoWindow, with a failure, when it does not come).
  Window OpenFatalBox(ProgramRun& run) {
    const Window main = StartShown(run);
    if (main == kNoWindow) return kNoWindow;
    const auto before = run.Windows();
    const auto where = WindowGeometry(display(), main);
    if (!where) return kNoWindow;
    Click(display(), where->Centre(), Button::Right);
    return run.WaitForNewWindow(before);
  }

  Lines Trace() const { return trace_.Lines(); }

  EndTrace trace_;
};

// ---- The last window closes ---------------------------------------------------

enum class CloseBy { Escape, SystemClose };

void PrintTo(CloseBy by, std::ostream* out) { *out << (by == CloseBy::Escape ? "Escape" : "SystemClose"); }

class ClosingTheWindow : public LifecycleApp, public ::testing::WithParamInterface<CloseBy> {};

TEST_P(ClosingTheWindow, EndsTheLoopThenCleansUpOnceWithExitCodeZero) {
  ProgramRun run(server(), Options(kModeLoop));
  const Window main = StartShown(run);
  ASSERT_NE(main, kNoWindow);
  if (GetParam() == CloseBy::Escape) {
    ASSERT_TRUE(GiveFocus(display(), main));
    TapKey(display(), "Escape");
  } else {
    ASSERT_TRUE(SendDeleteWindow(display(), main));
  }
  EXPECT_EQ(run.WaitForExit(), 0);
  // The routine registered last, once, after the loop has returned.
  EXPECT_EQ(Trace(), TraceOf({kTraceStart, kTraceCreated, kTraceLoopEntered, kTraceLoopReturned, kTraceRoutine,
                              kTracePlatformCleanup}));
  EXPECT_EQ(run.Stderr(), "");
}

INSTANTIATE_TEST_SUITE_P(Lifecycle, ClosingTheWindow, ::testing::Values(CloseBy::Escape, CloseBy::SystemClose),
                         [](const auto& info) {
                           return std::string(info.param == CloseBy::Escape ? "Escape" : "SystemClose");
                         });

TEST_F(LifecycleApp, OnlyTheLastWindowClosingEndsTheLoop) {
  ProgramRun run(server(), Options(kModeTwoWindows));
  const Window main = StartShown(run);
  ASSERT_NE(main, kNoWindow);
  const Window second = run.WaitForWindowMatching(
      [&](Window w) { return WindowTitle(display(), w) == kSecondCaption; }, "the second window");
  ASSERT_NE(second, kNoWindow);

  ASSERT_TRUE(SendDeleteWindow(display(), main));
  EXPECT_TRUE(WaitUntil([&] { return !IsWindowViewable(display(), main); })) << "the main window stayed";
  // One window is still loaded: the program goes on.
  EXPECT_FALSE(run.PollExit(300ms)) << run.Describe();
  EXPECT_EQ(Trace(), TraceOf({kTraceStart, kTraceCreated, kTraceLoopEntered}));

  ASSERT_TRUE(SendDeleteWindow(display(), second));
  EXPECT_EQ(run.WaitForExit(), 0);
  EXPECT_EQ(Trace(), TraceOf({kTraceStart, kTraceCreated, kTraceLoopEntered, kTraceLoopReturned, kTraceRoutine,
                              kTracePlatformCleanup}));
}

// The start window goes inside its own Created handler: asked to close (the
// loop then ends at its first turn), or destroyed at once (the loop is called
// with no window loaded and returns at once). Either way a normal end.
class GoneInCreated : public LifecycleApp, public ::testing::WithParamInterface<std::string_view> {};

TEST_P(GoneInCreated, EndsLikeALastWindowClosing) {
  ProgramRun run(server(), Options(GetParam()));
  run.Start();
  EXPECT_EQ(run.WaitForExit(), 0);
  EXPECT_EQ(Trace(), TraceOf({kTraceStart, kTraceCreated, kTraceLoopEntered, kTraceLoopReturned, kTraceRoutine,
                              kTracePlatformCleanup}));
}

INSTANTIATE_TEST_SUITE_P(Lifecycle, GoneInCreated, ::testing::Values(kModeCloseInCreated, kModeDestroyInCreated),
                         [](const auto& info) {
                           return std::string(info.param == kModeCloseInCreated ? "CloseRequested" : "DestroyedAtOnce");
                         });

// ---- EndProgram ---------------------------------------------------------------

struct EndCase {
  const char* name;
  std::string_view mode;
  const char* exitCode;
  bool rightClick;  // from a handler in the message loop, else in Created
};

void PrintTo(const EndCase& c, std::ostream* out) { *out << c.name; }

class EndProgramRoad : public LifecycleApp, public ::testing::WithParamInterface<EndCase> {};

TEST_P(EndProgramRoad, CleansUpOnceInsideTheCallAndExitsWithTheCode) {
  const EndCase& c = GetParam();
  ProgramOptions options = Options(c.mode);
  options.environment[kExitCodeVariable] = c.exitCode;
  ProgramRun run(server(), options);
  Lines expected;
  if (c.rightClick) {
    const Window main = StartShown(run);
    ASSERT_NE(main, kNoWindow);
    RightClickBox(main);
    expected = TraceOf({kTraceStart, kTraceCreated, kTraceLoopEntered, kTraceRightClick, kTraceRoutine,
                        kTracePlatformCleanup});
  } else {
    run.Start();
    expected = TraceOf({kTraceStart, kTraceCreated, kTraceRoutine, kTracePlatformCleanup});
  }
  EXPECT_EQ(run.WaitForExit(), std::atoi(c.exitCode));
  // Nothing after the cleanup: neither the rest of the handler nor the loop.
  EXPECT_EQ(Trace(), expected);
  EXPECT_EQ(run.Stderr(), "");
}

INSTANTIATE_TEST_SUITE_P(Lifecycle, EndProgramRoad,
                         ::testing::Values(EndCase{"FromTheLoop", kModeEnd, "0", true},
                                           EndCase{"FromTheLoopWithCodeSeven", kModeEnd, "7", true},
                                           EndCase{"FromCreatedBeforeTheLoop", kModeEndInCreated, "0", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Fatal errors ---------------------------------------------------------------

// A display name with no server behind it.
std::string MissingDisplayName() {
  for (int n = 4711;; ++n) {
    struct stat st;
    const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
    if (stat(socket.c_str(), &st) != 0) return ":" + std::to_string(n);
  }
}

enum class DisplayKind { Ours, Unset, Missing };

struct FatalCase {
  const char* name;
  std::string_view mode;
  DisplayKind display;
  bool rightClick;  // the error comes from a handler in the message loop
  std::string_view messageUtf8;
  // Written before the message, for the developer: what the check found.
  std::string_view developerLine = {};
};

void PrintTo(const FatalCase& c, std::ostream* out) { *out << c.name; }

class FatalRoad : public LifecycleApp, public ::testing::WithParamInterface<FatalCase> {};

TEST_P(FatalRoad, ShowsTheMessageAndExits255WithoutCleanup) {
  const FatalCase& c = GetParam();
  ProgramOptions options = Options(c.mode);
  if (c.display == DisplayKind::Unset) options.commandPrefix = {"env", "-u", "DISPLAY"};
  if (c.display == DisplayKind::Missing) options.environment["DISPLAY"] = MissingDisplayName();
  ProgramRun run(server(), options);
  Lines expected;
  if (c.rightClick) {
    const Window main = StartShown(run);
    ASSERT_NE(main, kNoWindow);
    RightClickBox(main);
    expected = TraceOf({kTraceStart, kTraceCreated, kTraceLoopEntered, kTraceRightClick});
  } else {
    run.Start();
    expected = TraceOf({kTraceStart});
  }
  EXPECT_EQ(run.WaitForExit(), 255);
  EXPECT_EQ(run.Stderr(), std::string(c.developerLine) + FatalBoxText(c.messageUtf8));
  // Neither routine ran, the failing call did not return, no loop followed.
  EXPECT_EQ(Trace(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Lifecycle, FatalRoad,
    ::testing::Values(
        FatalCase{"UnitOfAWindowNotLoaded", kModeFatalUnit, DisplayKind::Ours, true, kUnitWindowNotLoadedUtf8},
        FatalCase{"WindowNotLoaded", kModeFatalWindow, DisplayKind::Ours, true, kWindowNotLoadedUtf8},
        FatalCase{"BrokenDefinitions", kModeBrokenForm, DisplayKind::Ours, false, kDefinitionsBrokenUtf8,
                  "window definitions: window 1: binding of unit 1 to \"OnNoSuchHandler\": no such handler\n"},
        FatalCase{"DisplayUnset", kModeLoop, DisplayKind::Unset, false, kStartWindowFailedUtf8},
        FatalCase{"DisplayWithoutServer", kModeLoop, DisplayKind::Missing, false, kStartWindowFailedUtf8}),
    [](const auto& info) { return std::string(info.param.name); });

// Qt cannot make the platform plugin it is told to use (QT_QPA_PLATFORM
// names one that is not installed; a plugin that cannot be loaded once the
// address space is used up ends the same way): the platform's start
// failure after Qt's own lines, never Qt's abort.
TEST_F(LifecycleApp, APlatformPluginQtCannotMakeIsTheStartFailure) {
  ProgramOptions options = Options(kModeLoop);
  options.environment["QT_QPA_PLATFORM"] = "no-such-platform";
  ProgramRun run(server(), options);
  run.Start();
  EXPECT_EQ(run.WaitForExit(), 255);
  const std::string err = run.Stderr();
  const std::string text = FatalBoxText(kStartWindowFailedUtf8);
  EXPECT_TRUE(err.size() > text.size() && err.compare(err.size() - text.size(), text.size(), text) == 0) << err;
  EXPECT_EQ(Trace(), TraceOf({kTraceStart}));
}

// True when the picture holds more than one colour: something was drawn.
bool ShowsAnything(const Image& image) {
  return !image.Empty() && image.Count(image.At(0, 0)) < static_cast<size_t>(image.Width()) * image.Height();
}

TEST_F(LifecycleApp, FatalBoxStaysUntilAnsweredThenTheProgramExits255) {
  ProgramRun run(server(), UnansweredFatalBoxOptions());
  const Window box = OpenFatalBox(run);
  ASSERT_NE(box, kNoWindow);
  EXPECT_EQ(WindowTitle(display(), box), kFatalCaptionUtf8);
  EXPECT_FALSE(IsOverrideRedirect(display(), box));
  // No owner: the box belongs to none of the program's shown windows (Qt
  // makes a dialog without a parent transient for its hidden group leader).
  const auto shown = run.Windows();
  EXPECT_EQ(std::find(shown.begin(), shown.end(), TransientFor(display(), box)), shown.end())
      << "the box is owned by a window of the program";
  EXPECT_TRUE(WaitUntil([&] { return ShowsAnything(CaptureWindow(display(), box)); })) << "the box stayed blank";
  SavePng(CaptureWindow(display(), box), TestOutputDir() / "fatal-box.png");
  SaveScreenshot(display(), "screen-with-fatal-box");
  // The text is on stderr while the box waits, and the program waits too.
  EXPECT_EQ(run.Stderr(), FatalBoxText(kUnitWindowNotLoadedUtf8));
  EXPECT_FALSE(run.PollExit(200ms)) << "the program did not wait for the box";

  ASSERT_TRUE(GiveFocus(display(), box));
  TapKey(display(), "Return");
  EXPECT_EQ(run.WaitForExit(), 255);
  EXPECT_EQ(Trace(), TraceOf({kTraceStart, kTraceCreated, kTraceLoopEntered, kTraceRightClick}));
}

// ---- The X server goes away ------------------------------------------------------

// The server dies under the running program: in its message loop, the end
// sequence runs (the routine once, no return from the loop) and the exit
// code is 1; while the fatal box is up, the end stays the fatal one.
TEST_F(LifecycleApp, LosingTheServerInTheLoopCleansUpOnceAndExitsOne) {
  ProgramRun run(server(), Options(kModeLoop));
  ASSERT_NE(StartShown(run), kNoWindow);
  server().Kill();
  EXPECT_EQ(run.WaitForExit(), 1);
  EXPECT_EQ(Trace(), TraceOf({kTraceStart, kTraceCreated, kTraceLoopEntered, kTraceRoutine, kTracePlatformCleanup}));
}

TEST_F(LifecycleApp, LosingTheServerUnderTheFatalBoxStillExits255WithoutCleanup) {
  ProgramRun run(server(), UnansweredFatalBoxOptions());
  ASSERT_NE(OpenFatalBox(run), kNoWindow);
  server().Kill();
  EXPECT_EQ(run.WaitForExit(), 255);
  EXPECT_EQ(Trace(), TraceOf({kTraceStart, kTraceCreated, kTraceLoopEntered, kTraceRightClick}));
  EXPECT_EQ(run.Stderr().rfind(FatalBoxText(kUnitWindowNotLoadedUtf8), 0), 0u) << run.Stderr();
}

// ---- Memory exhausted ---------------------------------------------------------

// The size in the last "allocating <size>" line: the block that failed.
std::string LastAllocationSize(const Lines& trace) {
  for (auto line = trace.rbegin(); line != trace.rend(); ++line) {
    if (line->rfind(kTraceAllocating, 0) == 0) return line->substr(kTraceAllocating.size());
  }
  return {};
}

// Address space for the app's blocks, so that they all fit but the first
// one larger than `roomLeft`, which then fails with about `roomLeft` still
// free. Each block is a mapping of its own, rounded up to whole pages.
unsigned long long SpaceForBlocksAndRoom(unsigned long long roomLeft) {
  constexpr unsigned long long kPage = 4096;
  unsigned long long space = roomLeft;
  for (std::size_t size = kFirstBlockSize; size <= roomLeft; size = NextBlockSize(size))
    space += (size + kPage) / kPage * kPage;
  return space;
}

struct MemoryCase {
  const char* name;
  unsigned long long roomLeft;  // free address space when the failing block is asked for
};

void PrintTo(const MemoryCase& c, std::ostream* out) { *out << c.name; }

class MemoryExhausted : public LifecycleApp, public ::testing::WithParamInterface<MemoryCase> {};

TEST_P(MemoryExhausted, IsFatalNamesTheFailingSizeAndExits255WithoutCleanup) {
  if (kAddressSanitizer) GTEST_SKIP() << "a limit on the address space breaks AddressSanitizer's own allocator";
  ProgramRun run(server(), Options(kModeAlloc));
  const Window main = StartShown(run);
  ASSERT_NE(main, kNoWindow);
  // A real limit on the running program: what it holds now, its blocks, and
  // the room the case leaves for whatever runs after the failure.
  const unsigned long long inUse = AddressSpaceInUse(run.Pid());
  ASSERT_GT(inUse, 0u);
  const unsigned long long bytes = inUse + SpaceForBlocksAndRoom(GetParam().roomLeft);
  const rlimit limit{bytes, bytes};
  ASSERT_EQ(prlimit(run.Pid(), RLIMIT_AS, &limit, nullptr), 0) << "cannot limit the program's address space";
  RightClickBox(main);

  SCOPED_TRACE("memory used up: the fatal error box has next to no room itself, and the program must "
               "still end with 255 and the message alone on stderr (an exception out of the box, "
               "std::bad_alloc from QMessageBox, ends it with SIGABRT instead)");
  EXPECT_EQ(run.WaitForExit(), 255);
  const Lines trace = Trace();
  const std::string size = LastAllocationSize(trace);
  ASSERT_FALSE(size.empty()) << "no block was asked for";
  EXPECT_EQ(run.Stderr(), FatalBoxText(AllocationFailedUtf8(size)));
  // No cleanup, and nothing after the failing block.
  ASSERT_GE(trace.size(), 5u);
  EXPECT_EQ(Lines(trace.begin(), trace.begin() + 4),
            TraceOf({kTraceStart, kTraceCreated, kTraceLoopEntered, kTraceRightClick}));
  EXPECT_EQ(trace.back(), std::string(kTraceAllocating) + size);
}

INSTANTIATE_TEST_SUITE_P(Lifecycle, MemoryExhausted,
                         ::testing::Values(MemoryCase{"WithRoomToSpare", 32ull << 20},
                                           MemoryCase{"ToTheLastMegabyte", 1ull << 20}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
