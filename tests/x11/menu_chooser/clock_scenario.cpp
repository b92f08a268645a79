/*
 * Starts the clock program on a test X server, works it with clicks and keys, and reads the
 * results back from window pixels. StartAndOpenChooser shows the usual path: StartClock yields a
 * painted clock window, then OpenChooser right-clicks it, sends S to the popup and finds the
 * chooser by its title. SteadyCapture holds the popup and chooser steps until the picture rests.
 * LayoutOf and ReadList turn the chooser's rectangle into root coordinates that a test can click.
 * A step that fails hands back kNoWindow, so the later ones are not tried.
 */
#include "clock_scenario.h"

#include <dirent.h>

#include <algorithm>
#include <cstdlib>
#include <set>

namespace menu_chooser {

using namespace x11test;
using namespace std::chrono_literals;

namespace {

const std::string kSkinKey = "\xC6\xA4\xB7\xF4\xCE\xC4\xBC\xFE\xC3\xFB";            // 皮肤文件名
const std::string kChimeKey = "\xCA\xC7\xB7\xF1\xD5\xFB\xB5\xE3\xB1\xA8\xCA\xB1";  // 是否整点报时

// How far apart two colours are: the sum of the channel differences. Text
// stands out from its row by far more than a row's shading changes.
int Distance(const Pixel& a, const Pixel& b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }
// Callers test for strictly more: 30 in each channel sums to exactly 90 and still counts as the
// same colour.
constexpr int kClearlyDifferent = 90;

bool HasSeveralColours(const Image& image) {
  if (image.Empty()) return false;
  const Pixel first = image.At(0, 0);
  return image.Count(first) != static_cast<size_t>(image.Width()) * image.Height();
}

}  // namespace

std::string SectionLine() { return "[\xC5\xE4\xD6\xC3]\r\n"; }
std::string SkinLine(std::string_view skinGbk) { return kSkinKey + "=" + std::string(skinGbk) + "\r\n"; }
std::string ChimeLine(std::string_view value) { return kChimeKey + "=" + std::string(value) + "\r\n"; }
std::string Settings(std::string_view skinGbk, std::string_view chime) {
  return SectionLine() + SkinLine(skinGbk) + ChimeLine(chime);
}

std::vector<std::string> SkinDirectoryOrder(const ProgramRun& run) {
  std::vector<std::string> names;
  DIR* dir = opendir(run.PathOf("skins").c_str());
  if (!dir) return names;
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    // These two are directories as well, so the check below would let them through as skins.
    if (name == "." || name == "..") continue;
    if (std::filesystem::is_directory(run.PathOf("skins/" + name))) names.push_back(name);
  }
  closedir(dir);
  return names;
}

int EntryOf(const ProgramRun& run, std::string_view skinDir) {
  // Cuts after the first slash: "skins/经典" becomes "经典". Without a slash, find gives npos, npos +
  // 1 wraps to 0 and the whole name is used.
  const std::string name(skinDir.substr(skinDir.find('/') + 1));
  const auto order = SkinDirectoryOrder(run);
  const auto it = std::find(order.begin(), order.end(), name);
  return it == order.end() ? -1 : static_cast<int>(it - order.begin());
}

Rect GeometryOf(Display* display, Window window) { return WindowGeometry(display, window).value_or(Rect{}); }

Window StartClock(ProgramRun& run, Display* display) {
  run.Start();
  const Window clock = run.WaitForWindow();
  if (clock == kNoWindow) return kNoWindow;
  // The face must differ from the corner, must not be black and must be opaque, so a window that
  // is mapped but still blank does not pass.
  const bool painted = WaitUntil([&] {
    const Image shot = CaptureWindow(display, clock);
    const Pixel root = shot.At(2, 2);  // a corner cut away by the round outline
    const Pixel face = shot.At(150, 40);
    return face != root && face != Pixel{0, 0, 0, 255} && face.a == 255;
  });
  EXPECT_TRUE(painted) << "the clock never painted its face\n" << run.Describe();
  return painted ? clock : kNoWindow;
}

Image SteadyCapture(Display* display, Window window) {
  Image steady;
  const bool held = WaitUntil(
      [&] {
        const Image first = CaptureWindow(display, window);
        Pause(30ms);
        const Image second = CaptureWindow(display, window);
        // An unpainted window of one colour would hold still too, so a flat picture is turned down
        // even when both captures agree.
        if (!HasSeveralColours(first) || first.Rgba() != second.Rgba()) return false;
        steady = second;
        return true;
      },
      kDefaultTimeout, 20ms);
  EXPECT_TRUE(held) << "window 0x" << std::hex << window << " never showed a steady picture";
  return steady;
}

Window OpenPopup(ProgramRun& run, Display* display, Point at) {
  // Taken before the click; a menu that opened quickly would otherwise be listed as already there.
  const auto before = run.Windows();
  Click(display, at, Button::Right);
  const Window menu = run.WaitForNewWindow(before);
  if (menu == kNoWindow) return kNoWindow;
  return SteadyCapture(display, menu).Empty() ? kNoWindow : menu;
}

Window OpenPopupOnceResponsive(ProgramRun& run, Display* display, Point at) {
  // Taken once for all rounds, so a menu that an earlier click opens late still counts as new in a
  // later round.
  const auto before = run.Windows();
  const auto deadline = std::chrono::steady_clock::now() + kDefaultTimeout;
  while (std::chrono::steady_clock::now() < deadline) {
    Click(display, at, Button::Right);
    Window menu = kNoWindow;
    WaitUntil(
        [&] {
          for (Window w : run.Windows()) {
            if (std::find(before.begin(), before.end(), w) == before.end()) menu = w;
          }
          return menu != kNoWindow;
        },
        1500ms);
    if (menu != kNoWindow) return SteadyCapture(display, menu).Empty() ? kNoWindow : menu;
  }
  ADD_FAILURE() << "right-clicks at " << at << " opened no popup menu\n" << run.Describe();
  return kNoWindow;
}

std::optional<int> EndWithEscape(ProgramRun& run, Display* display, Window clock) {
  std::optional<ExitStatus> status;
  const auto deadline = std::chrono::steady_clock::now() + kDefaultTimeout;
  while (!status && std::chrono::steady_clock::now() < deadline) {
    // The key is sent only when the clock got the focus; otherwise this round just polls for the
    // exit and the next one tries again.
    if (GiveFocus(display, clock, 1000ms)) TapKey(display, "Escape");
    status = run.PollExit(500ms);
  }
  if (!status) {
    ADD_FAILURE() << "Esc to the clock did not end the program\n" << run.Describe();
    return std::nullopt;
  }
  // A program that ended any other way than by exiting has no exit code to return.
  if (!status->exited) {
    ADD_FAILURE() << "the program was " << status->Describe() << "\n" << run.Describe();
    return std::nullopt;
  }
  return status->code;
}

Window OpenChooser(ProgramRun& run, Display* display, Point at) {
  if (OpenPopupOnceResponsive(run, display, at) == kNoWindow) return kNoWindow;
  if (!TapKey(display, "s")) return kNoWindow;
  const Window chooser = run.WaitForWindowMatching(
      [&](Window w) {
        // Under Wine every window is override-redirect: Wine draws the frames.
        return (run.UnderWine() || !IsOverrideRedirect(display, w)) && WindowTitle(display, w) == kChooserTitle;
      },
      "the skin chooser \"皮肤列表\"");
  if (chooser == kNoWindow) return kNoWindow;
  return SteadyCapture(display, chooser).Empty() ? kNoWindow : chooser;
}

bool StartAndOpenChooser(ProgramRun& run, Display* display, Point spot, Window& clock, Window& chooser) {
  chooser = kNoWindow;
  clock = StartClock(run, display);
  if (clock == kNoWindow) return false;
  chooser = OpenChooser(run, display, At(GeometryOf(display, clock), spot.x, spot.y));
  return chooser != kNoWindow;
}

bool ReportedFatalError(const ProgramRun& run) {
  // The first line of every fatal error message: 运行时出错!
  return run.Stderr().find("\xE8\xBF\x90\xE8\xA1\x8C\xE6\x97\xB6\xE5\x87\xBA\xE9\x94\x99") != std::string::npos;
}

// A run without any windows gives true as well, so this alone does not show that the program is
// still running.
bool ChooserGone(ProgramRun& run, Display* display) {
  for (Window w : run.Windows()) {
    if (WindowTitle(display, w) == kChooserTitle) return false;
  }
  return true;
}

// With the client area at (500, 300) the button starts at (600, 428). The bare spot is (540, 440):
// below the list, which ends at 420, and left of the button.
ChooserLayout LayoutOf(const Rect& client) {
  // The units' places in the chooser's window definition.
  return {{client.x, client.y, 176, 120}, {client.x + 100, client.y + 128, 65, 24}, {client.x + 40, client.y + 140}};
}

// Marks the scan lines that hold text and those that are highlighted, then joins neighbouring text
// lines into one entry; a line without text ends it.
ListView ReadList(Display* display, const Rect& list) {
  const Image shot = CaptureArea(display, list);
  const int w = shot.Width(), h = shot.Height();
  // Inside the list's one-pixel frame. An entry's text starts at its left;
  // its row is drawn across the whole width, so the row's own colour is read
  // near the right edge, where no name of these skins reaches.
  const Pixel empty = shot.At(w - 4, h - 4);  // below the last entry
  std::vector<bool> ink(static_cast<size_t>(h), false), highlighted(static_cast<size_t>(h), false);
  for (int y = 1; y < h - 1; ++y) {
    const Pixel row = shot.At(w - 4, y);
    highlighted[y] = Distance(row, empty) > kClearlyDifferent;
    // Compared with the row's own colour, not the empty one, or a highlighted row would count as
    // text all over.
    for (int x = 2; x < w / 2 && !ink[y]; ++x) ink[y] = Distance(shot.At(x, y), row) > kClearlyDifferent;
  }
  ListView view;
  std::set<int> selectedEntries;
  for (int y = 1; y < h - 1;) {
    if (!ink[y]) {
      ++y;
      continue;
    }
    const int top = y;
    while (y < h - 1 && ink[y]) ++y;
    const int middle = (top + y - 1) / 2;
    if (highlighted[middle]) selectedEntries.insert(static_cast<int>(view.entries.size()));
    view.entries.push_back({list.x + 1, list.y + top, w - 2, y - top});
  }
  if (selectedEntries.size() == 1) view.selected = *selectedEntries.begin();
  if (selectedEntries.size() > 1) view.selected = -2;
  return view;
}

}  // namespace menu_chooser
