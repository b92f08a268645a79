// Starting, watching and ending the real clock in a scenario test.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "face_pixels.h"
#include "tests/core/gbk_literals.h"
#include "x11_harness.h"

namespace clockscreen {

// "配置.ini" as it is named on disk. The program turns every path it builds
// (GBK) into UTF-8 before it reaches the file system, as with the skin
// folders, so the file's name is UTF-8; its contents are GBK.
inline constexpr std::string_view kSettingsFile = "配置.ini";
// "蓝色", the default skin, in GBK (as the settings name it) and as its
// folder is named on disk (UTF-8).
inline constexpr std::string_view kDefaultSkinGbk = clocktest::kBlueSkin;
inline constexpr std::string_view kDefaultSkinDir = "skins/蓝色";
// "背景.gif", the face, on disk.
inline constexpr std::string_view kFaceFileName = "背景.gif";

// "配置.ini" naming a skin (GBK) and setting the hourly chime:
// [配置] 皮肤文件名=<skin> 是否整点报时=<0|1>.
std::string SettingsIni(std::string_view skinGbk, bool chime);

// The clock's options with the local time faked to start at `when`
// ("2026-12-19 13:00:02") and run at the real pace; only the wall clock is
// faked, the box keeps the real monotonic clock. Nothing when libfaketime is
// not installed.
std::optional<x11test::ProgramOptions> ClockAt(const std::string& when);

// The default skin's face as giflib reads it from the run's program folder;
// an empty picture (and a test failure) when it cannot be read.
x11test::Image DefaultFace(const x11test::ProgramRun& run);

// Starts the clock and waits for its window and its first paint: a pixel of
// the face far from the hands, on the screen, is opaque and not the root's
// colour. Gives
// kNoWindow (with a failure) when that does not happen.
x11test::Window StartClock(x11test::ProgramRun& run, x11test::XServer& server);

// The clock's window as the screen shows it; an empty picture once it has gone.
x11test::Image Shot(x11test::Display* display, x11test::Window window);
// Saves a picture into the test's output folder as <name>.png.
void SaveShot(const x11test::Image& image, std::string_view name);

// Ends the clock the user's way, Esc with the focus on it, and expects exit
// code 0 (a sanitizer build also fails it for leaks).
void ExpectEscapeEndsClock(x11test::ProgramRun& run, x11test::Display* display, x11test::Window window);

}  // namespace clockscreen
