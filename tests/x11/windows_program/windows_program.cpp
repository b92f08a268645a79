#include "windows_program.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "wine_prefix.h"

namespace windows_program {

using namespace x11test;

ProgramOptions WindowsClockProgram() {
  ProgramOptions options;
  const char* dir = std::getenv("CLOCK_WINDOWS_PROGRAM_DIR");
  options.programDir = dir && *dir ? std::filesystem::path(dir) : std::filesystem::path(CLOCK_WINDOWS_PROGRAM_DIR_PATH);
  options.executable = "skinclock.exe";
  options.underWine = true;
  return options;
}

void WindowsProgramTest::SetUp() {
  X11Test::SetUp();
  if (NotReady()) return;
  // A Linux build without Wine or without the Windows build beside it skips;
  // ./test.sh makes both and requires these tests to run.
  const char* required = std::getenv("CLOCK_WINDOWS_TESTS_REQUIRED");
  const bool mustRun = required && *required == '1';
  if (!IsWineAvailable()) {
    if (mustRun) FAIL() << "Wine is not installed (scripts/install-deps.sh windows)";
    GTEST_SKIP() << "Wine is not installed";
  }
  const ProgramOptions options = WindowsClockProgram();
  if (!std::filesystem::exists(options.programDir / options.executable)) {
    if (mustRun) FAIL() << "no Windows program in " << options.programDir << " (scripts/windows/build.sh not run?)";
    GTEST_SKIP() << "no Windows program in " << options.programDir << " (scripts/windows/build.sh)";
  }
}

std::vector<Rect> CaptionRows(const Image& menu) {
  std::vector<Rect> rows;
  const int w = menu.Width(), h = menu.Height();
  auto dark = [](const Pixel& p) { return p.r + p.g + p.b < 3 * 100; };
  // Inside the menu's frame, left of where a tick could stand.
  std::vector<bool> ink(static_cast<size_t>(h), false);
  for (int y = 3; y < h - 3; ++y)
    for (int x = 20; x < w - 4 && !ink[y]; ++x) ink[y] = dark(menu.At(x, y));
  for (int y = 0; y < h;) {
    if (!ink[y]) {
      ++y;
      continue;
    }
    const int top = y;
    while (y < h && ink[y]) ++y;
    if (y - top >= 5) rows.push_back({0, top, w, y - top});
  }
  return rows;
}

std::optional<Rect> ChooserClient(Display* display, Window chooser) {
  const auto outer = WindowGeometry(display, chooser);
  if (!outer) return std::nullopt;
  const Image shot = CaptureWindow(display, chooser);
  // Down the middle of the window: the caption bar in one colour, its one
  // line of edge, then the client with the list's border.
  const int x = outer->width / 2;
  const Pixel caption = shot.At(x, 4);
  for (int y = 5; y + 1 < shot.Height(); ++y) {
    if (shot.At(x, y) == caption) continue;
    const int top = y + 1;
    const int frame = (outer->width - 176) / 2;  // the list is as wide as the client
    return Rect{outer->x + frame, outer->y + top, 176, outer->height - top - frame};
  }
  return std::nullopt;
}

std::string EndTraceOf(const ProgramRun& run) { return run.ReadFile(kEndTraceFile).value_or(""); }

}  // namespace windows_program
