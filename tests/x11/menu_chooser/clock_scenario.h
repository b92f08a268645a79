// What the popup menu and skin chooser tests share: the settings file as the
// clock writes it, starting the clock, opening its popup menu and its skin
// chooser, and reading the chooser's list and button off the screen.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/core/gbk_literals.h"
#include "x11_harness.h"

namespace menu_chooser {

// --- Names. The file system holds every name in UTF-8 (the clock converts
// its GBK paths); the settings file's contents are GBK.
inline constexpr std::string_view kSettingsFile = "\xE9\x85\x8D\xE7\xBD\xAE.ini";  // 配置.ini
inline constexpr std::string_view kBlueDir = "skins/\xE8\x93\x9D\xE8\x89\xB2";     // skins/蓝色
inline constexpr std::string_view kClassicDir = "skins/\xE7\xBB\x8F\xE5\x85\xB8";  // skins/经典
inline constexpr std::string_view kFaceFile = "\xE8\x83\x8C\xE6\x99\xAF.gif";      // 背景.gif
inline constexpr std::string_view kHourHandFile = "\xE6\x97\xB6\xE9\x92\x88.gif";  // 时针.gif
// The chooser's title as X holds it (UTF-8): 皮肤列表.
inline constexpr std::string_view kChooserTitle = "\xE7\x9A\xAE\xE8\x82\xA4\xE5\x88\x97\xE8\xA1\xA8";

inline constexpr std::string_view kBlueGbk = clocktest::kBlueSkin;
inline constexpr std::string_view kClassicGbk = "\xBE\xAD\xB5\xE4";  // 经典

// "[配置]" and its two keys, one CR LF line each, in GBK.
std::string SectionLine();
std::string SkinLine(std::string_view skinGbk);   // 皮肤文件名=<skin>
std::string ChimeLine(std::string_view value);    // 是否整点报时=<value>
// The file as the clock creates it: section, skin, chime.
std::string Settings(std::string_view skinGbk, std::string_view chime);

// The sub-directories of skins/ in the order the file system lists them,
// which is the order of the chooser's list; UTF-8 names.
std::vector<std::string> SkinDirectoryOrder(const x11test::ProgramRun& run);
// The index of the list entry of a skin directory ("skins/经典"), -1 when
// skins/ holds no such directory.
int EntryOf(const x11test::ProgramRun& run, std::string_view skinDir);

// --- The clock on the screen.
inline x11test::Point At(const x11test::Rect& r, int dx, int dy) { return {r.x + dx, r.y + dy}; }
x11test::Rect GeometryOf(x11test::Display* display, x11test::Window window);

// Starts the program and waits until its window shows the face; kNoWindow
// (and a failure) when it does not.
x11test::Window StartClock(x11test::ProgramRun& run, x11test::Display* display);

// The window's picture once it is painted and holds still (two captures in a
// row alike); an empty image (and a failure) when it never does.
x11test::Image SteadyCapture(x11test::Display* display, x11test::Window window);

// Right-clicks at `at` (root coordinates) and waits for the popup menu:
// kNoWindow (and a failure) when none appears.
x11test::Window OpenPopup(x11test::ProgramRun& run, x11test::Display* display, x11test::Point at);

// Right after a modal window closed the clock may not take input yet for a
// moment: right-clicks at `at` until the popup menu opens, up to the
// default deadline; kNoWindow (and a failure) when it never does.
x11test::Window OpenPopupOnceResponsive(x11test::ProgramRun& run, x11test::Display* display, x11test::Point at);

// Gives the clock the focus and presses Esc, again while the program still
// runs, until it ends or the deadline passes; its exit code, or nothing
// (and a failure).
std::optional<int> EndWithEscape(x11test::ProgramRun& run, x11test::Display* display, x11test::Window clock);

// Opens the skin chooser the way a user does (right-click at `at`, then S;
// the click repeated as for OpenPopupOnceResponsive) and waits until it is
// painted; kNoWindow (and a failure) when it is not.
x11test::Window OpenChooser(x11test::ProgramRun& run, x11test::Display* display, x11test::Point at);

// Starts the clock and opens its chooser with a right-click at `spot` of the
// face (window coordinates); false (and a failure) when either does not show.
bool StartAndOpenChooser(x11test::ProgramRun& run, x11test::Display* display, x11test::Point spot,
                         x11test::Window& clock, x11test::Window& chooser);

// True when the program has reported a fatal error: its message on stderr
// (the error box then waits for a key).
bool ReportedFatalError(const x11test::ProgramRun& run);

// True once the run has no viewable window with the chooser's title.
bool ChooserGone(x11test::ProgramRun& run, x11test::Display* display);

// --- The chooser's units in root coordinates, from its client rectangle.
struct ChooserLayout {
  x11test::Rect list;
  x11test::Rect button;        // the box holding the OK button, all of it the button
  x11test::Point background;   // a spot of the bare window between the units
};
ChooserLayout LayoutOf(const x11test::Rect& client);

// The list as the screen shows it: the rows of its entries, top to bottom,
// and the index of the highlighted one (-1 when none is, -2 when several
// are).
struct ListView {
  std::vector<x11test::Rect> entries;
  int selected = -1;
};
ListView ReadList(x11test::Display* display, const x11test::Rect& list);

}  // namespace menu_chooser
