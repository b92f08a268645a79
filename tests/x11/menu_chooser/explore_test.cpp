#include "x11_harness.h"
#include <iostream>
using namespace x11test;
using namespace std::chrono_literals;
class Explore : public X11Test {};
TEST_F(Explore, Popup) {
  ProgramRun run(server(), ClockProgram());
  run.Start();
  Window clock = run.WaitForWindow();
  ASSERT_NE(clock, kNoWindow);
  auto g = *WindowGeometry(display(), clock);
  std::cout << "clock " << g << "\n";
  Pause(300ms);
  auto before = run.Windows();
  Click(display(), g.x + 230, g.y + 260, Button::Right);
  Window menu = run.WaitForNewWindow(before);
  ASSERT_NE(menu, kNoWindow);
  Pause(300ms);
  std::cout << "menu " << *WindowGeometry(display(), menu) << " OR " << IsOverrideRedirect(display(), menu) << "\n";
  SaveScreenshot(display(), "popup");
  TapKey(display(), "z");
  Pause(300ms);
  for (auto& n : run.List()) { std::cout << "file: "; for (unsigned char c : n) std::cout << std::hex << int(c) << ' '; std::cout << std::dec << n << "\n"; }
  std::cout << "ini [" << run.ReadFile("\xC5\xE4\xD6\xC3.ini").value_or("ABSENT") << "]\n";
  std::cout << "ini8 [" << run.ReadFile("\xE9\x85\x8D\xE7\xBD\xAE.ini").value_or("ABSENT") << "]\n";
  before = run.Windows();
  Click(display(), g.x + 230, g.y + 260, Button::Right);
  menu = run.WaitForNewWindow(before);
  Pause(300ms);
  SaveScreenshot(display(), "popup2");
  TapKey(display(), "s");
  Window ch = run.WaitForWindowMatching([&](Window w){ return WindowTitle(display(), w) == "\xE7\x9A\xAE\xE8\x82\xA4\xE5\x88\x97\xE8\xA1\xA8"; }, "chooser");
  ASSERT_NE(ch, kNoWindow);
  Pause(500ms);
  std::cout << "chooser " << *WindowGeometry(display(), ch) << "\n" << DescribeWindows(display()) << "\n";
  SaveScreenshot(display(), "chooser");
  auto cg = *WindowGeometry(display(), ch);
  MovePointer(display(), cg.x + 130, cg.y + 140);
  Pause(300ms);
  SavePng(CaptureWindow(display(), ch), TestOutputDir() / "hover.png");
  PressButton(display());
  Pause(300ms);
  SavePng(CaptureWindow(display(), ch), TestOutputDir() / "pressed.png");
  MovePointer(display(), cg.x + 30, cg.y + 140);
  Pause(300ms);
  SavePng(CaptureWindow(display(), ch), TestOutputDir() / "left.png");
  ReleaseButton(display());
  Pause(300ms);
  SavePng(CaptureWindow(display(), ch), TestOutputDir() / "released-out.png");
  std::cout << run.Stderr() << "\n";
}
