/*
 * Prints and saves what the skin chooser shows, for a person to look at; the only checks are that
 * the clock and the chooser open. One test clicks through the list and reads it again after each
 * action, the other prints the chooser's X properties with a window manager running.
 */
#include "clock_scenario.h"
#include "pictures.h"
#include <iostream>
using namespace x11test;
using namespace menu_chooser;
using namespace std::chrono_literals;
class Explore : public X11Test {};
void Dump(const ListView& v) { std::cout << "sel " << v.selected << ":"; for (auto& r : v.entries) std::cout << " " << r; std::cout << "\n"; }
TEST_F(Explore, List) {
  ProgramRun run(server(), ClockProgram());
  Window clock = StartClock(run, display());
  ASSERT_NE(clock, kNoWindow);
  for (auto& n : SkinDirectoryOrder(run)) std::cout << n << "\n";
  Window ch = OpenChooser(run, display(), At(GeometryOf(display(), clock), 230, 260));
  ASSERT_NE(ch, kNoWindow);
  auto L = LayoutOf(GeometryOf(display(), ch));
  auto v = ReadList(display(), L.list); Dump(v);
  Click(display(), v.entries[0].Centre());
  // Gives the list time to redraw before it is captured and read again.
  Pause(1000ms);
  SavePng(CaptureArea(display(), L.list), TestOutputDir() / "list-click0.png");
  v = ReadList(display(), L.list); Dump(v);
  std::cout << "click at " << v.entries[1].Centre() << "\n";
  Click(display(), v.entries[1].Centre());
  Pause(1000ms);
  SavePng(CaptureArea(display(), L.list), TestOutputDir() / "list-click1.png");
  v = ReadList(display(), L.list); Dump(v);
  TapKey(display(), "Tab");
  Pause(300ms);
  SavePng(CaptureWindow(display(), ch), TestOutputDir() / "tab.png");
  v = ReadList(display(), L.list); Dump(v);
  auto normal = ReadGif(CLOCK_ASSETS_DIR "/ok_normal.gif");
  auto shot = CaptureArea(display(), L.button);
  // The pointer was last put on a list entry, away from the button, so 0 here means the button
  // shows its normal picture.
  std::cout << "mismatch normal " << CountMismatches(shot, *normal, [](int,int){return true;}) << "\n";
}
class ExploreWm : public X11Test { protected: XServerOptions ServerOptions() const override { XServerOptions o; o.windowManager = true; return o; } };
TEST_F(ExploreWm, Props) {
  ProgramRun run(server(), ClockProgram());
  Window clock = StartClock(run, display());
  ASSERT_NE(clock, kNoWindow);
  Window ch = OpenChooser(run, display(), At(GeometryOf(display(), clock), 200, 230));
  ASSERT_NE(ch, kNoWindow);
  // std::hex stays in force on the stream, so std::dec is needed for the pid.
  std::cout << "chooser 0x" << std::hex << ch << std::dec << " pid " << run.Pid() << "\n";
  // DISPLAY is set for this one command, so xprop asks the test's own server.
  std::string cmd = "DISPLAY=" + server().DisplayName() + " xprop -id " + std::to_string(ch);
  system(cmd.c_str());
}
