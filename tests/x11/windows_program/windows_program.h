// Running the Windows program under Wine in a scenario test: its options,
// the fixture, and what its windows look like from X.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "x11_harness.h"

namespace windows_program {

// The Windows build's test program (skinclock.exe with skins\ beside it),
// run by wine in a fresh prefix; $CLOCK_WINDOWS_PROGRAM_DIR overrides the
// directory.
x11test::ProgramOptions WindowsClockProgram();

// A fresh Xvfb per test; skipped where Wine is not installed.
class WindowsProgramTest : public x11test::X11Test {
 protected:
  void SetUp() override;
};

// The bands of rows of a popup menu's picture that hold dark ink, top to
// bottom: one per item caption (a separator's line is light and thin).
std::vector<x11test::Rect> CaptionRows(const x11test::Image& menu);

// The chooser's client rectangle in root coordinates. Wine draws the frame
// itself, so the X window is the outer rectangle; the client begins where
// the caption bar and its edge line end, with the list box's border (the
// list is the client's top-left unit).
std::optional<x11test::Rect> ChooserClient(x11test::Display* display, x11test::Window chooser);

// The run's end trace: "cleanup" once per cleanup routine run.
std::string EndTraceOf(const x11test::ProgramRun& run);
inline constexpr char kEndTraceFile[] = "end-trace.txt";

}  // namespace windows_program
