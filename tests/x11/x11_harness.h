// The X11 test harness: runs the real program on a private Xvfb and looks
// at it the way a user would, through the X server.
//
//   class ClockOnScreen : public x11test::X11Test {};
//   TEST_F(ClockOnScreen, EscapeEnds) {
//     x11test::ProgramRun run(server(), x11test::ClockProgram());
//     run.Start();
//     Window clock = run.WaitForWindow();
//     ASSERT_NE(clock, x11test::kNoWindow);
//     ASSERT_TRUE(x11test::GiveFocus(display(), clock));
//     x11test::TapKey(display(), "Escape");
//     EXPECT_EQ(run.WaitForExit(), 0);
//   }
//
// Every wait has a deadline (kDefaultTimeout unless given); see
// tests/x11/README.md for the whole picture.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "child_process.h"
#include "harness_basics.h"
#include "input.h"
#include "program_run.h"
#include "screenshot.h"
#include "window_actions.h"
#include "window_query.h"
#include "x_server.h"

namespace x11test {

// True in CI (CI=true): there a scenario whose tool is missing fails, so a
// suite cannot pass by skipping everything.
bool ToolsRequired();

// Skips the test when `available` is false, or fails it when ToolsRequired().
// Returns from the calling function either way.
#define X11_NEEDS(available, tool)                                                     \
  do {                                                                                 \
    if (!(available)) {                                                                \
      if (::x11test::ToolsRequired()) GTEST_FAIL() << tool << " is missing (CI=true)"; \
      GTEST_SKIP() << tool << " is not installed";                                     \
    }                                                                                  \
  } while (0)

// A fresh X server for each test, skipped where Xvfb (or openbox, when asked
// for) is not installed, failed in CI. Override ServerOptions() for another
// screen or a window manager. The server lives until the fixture is
// destroyed, so ProgramRun members and locals always go first. A fixture
// with its own SetUp calls X11Test::SetUp() first and returns when
// NotReady().
class X11Test : public ::testing::Test {
 protected:
  virtual XServerOptions ServerOptions() const { return {}; }
  void SetUp() override;

  // After X11Test::SetUp(): no server to run on (skipped or failed).
  bool NotReady() const { return IsSkipped() || HasFatalFailure(); }

  XServer& server() { return *server_; }
  Display* display() { return server_->display(); }

 private:
  std::unique_ptr<XServer> server_;
};

// The directory to copy: $CLOCK_PROGRAM_DIR when set, else `fallback`.
std::filesystem::path ProgramDirFromEnvironment(const std::filesystem::path& fallback);

#ifdef CLOCK_PROGRAM_DIR_PATH
// The directory of the real program built with its test hooks (the build's
// clock-test-program/), as given to targets made with add_x11_test.
inline std::filesystem::path ClockProgramDir() { return ProgramDirFromEnvironment(CLOCK_PROGRAM_DIR_PATH); }
// Options for a run of the real program; add environment, prefix, ... to them.
inline ProgramOptions ClockProgram() {
  ProgramOptions options;
  options.programDir = ClockProgramDir();
  options.executable = "skinclock";
  return options;
}
#endif

}  // namespace x11test
