// The clock's popup menu on a real X server: where and how it opens, what
// its access keys do to the program and to the settings file, and that the
// clock goes on ticking while it is open.
#include <optional>
#include <string>
#include <vector>

#include "clock_scenario.h"
#include "pictures.h"

namespace {

using namespace x11test;
using namespace menu_chooser;
using namespace std::chrono_literals;

// A spot of the face well inside its round outline, lower right: a popup
// opened there covers nothing of the face above it.
constexpr Point kLowerRight{230, 260};

bool IsDark(const Pixel& p) { return p.r + p.g + p.b < 300; }

// One band of the popup's rows: a caption (dark text) or a separator line
// (rows drawn mostly in one colour other than the menu's ground).
struct MenuRow {
  char kind;  // 'T' caption, 'S' separator
  int top, bottom;  // rows [top, bottom)
};

std::vector<MenuRow> MenuRows(const Image& popup) {
  const int w = popup.Width(), h = popup.Height();
  const Pixel ground = popup.At(w - 3, 2);
  std::vector<MenuRow> rows;
  char last = ' ';
  for (int y = 1; y < h - 1; ++y) {
    int dark = 0, line = 0;
    const Pixel middle = popup.At(w / 2, y);
    for (int x = 2; x < w - 2; ++x) {
      const Pixel p = popup.At(x, y);
      dark += IsDark(p);
      line += p == middle && middle != ground;
    }
    const char kind = dark > 0 ? 'T' : (line * 10 >= (w - 4) * 8 ? 'S' : ' ');
    if (kind != ' ' && kind == last) rows.back().bottom = y + 1;
    if (kind != ' ' && kind != last) rows.push_back({kind, y, y + 1});
    last = kind;
  }
  return rows;
}

std::string RowLayout(const Image& popup) {
  std::string kinds;
  for (const MenuRow& row : MenuRows(popup)) kinds.push_back(row.kind);
  return kinds;
}

// The dark pixels of `height` rows from `top`, `width` columns from `left`:
// the ink of the beginning of one caption.
std::vector<bool> Ink(const Image& popup, int top, int height, int left, int width) {
  std::vector<bool> ink;
  for (int y = top; y < top + height; ++y) {
    for (int x = left; x < left + width; ++x) ink.push_back(IsDark(popup.At(x, y)));
  }
  return ink;
}

// The first two captions begin with four different Chinese characters each.
// Without a font for them every character would be the same missing-glyph
// box, and the beginnings of the two captions would look alike.
void ExpectChineseCaptionsDrawn(const Image& popup) {
  const std::vector<MenuRow> rows = MenuRows(popup);
  ASSERT_GE(rows.size(), 2u);
  int left = popup.Width();
  for (int y = rows[0].top; y < rows[0].bottom; ++y) {
    for (int x = 2; x < left; ++x) {
      if (IsDark(popup.At(x, y))) left = x;
    }
  }
  const int height = rows[0].bottom - rows[0].top;
  EXPECT_NE(Ink(popup, rows[0].top, height, left, 40), Ink(popup, rows[1].top, height, left, 40))
      << "the Chinese characters of \"设置皮肤\" and \"整点报时\" look the same: drawn without a CJK font?";
}

class PopupMenu : public X11Test {};

TEST_F(PopupMenu, RightClickOnTheBareFaceOrOnAHandOpensTheSameMenuAtThePointer) {
  X11_NEEDS(!LibFaketimePath().empty(), "libfaketime (no hand at a known place without it)");
  ProgramOptions options = ClockProgram();
  // Just past noon: the hour and minute hands point straight up, and the
  // second hand is far from 9 o'clock for the seconds this test takes.
  options.environment = FakeTimeEnvironment("@2024-01-01 12:00:05");
  ProgramRun run(server(), options);
  const auto face = ReadGif(run.PathOf(std::string(kBlueDir) + "/" + std::string(kFaceFile)));
  const auto hourHand = ReadGif(run.PathOf(std::string(kBlueDir) + "/" + std::string(kHourHandFile)));
  ASSERT_TRUE(face && hourHand) << "the skin 蓝色 of the program directory";
  const Window clock = StartClock(run, display());
  ASSERT_NE(clock, kNoWindow);
  const Rect window = GeometryOf(display(), clock);

  const struct {
    const char* what;
    Point spot;  // in the window
    bool onHand;
  } kSpots[] = {{"the bare face at 9 o'clock", {60, 150}, false},
                {"the upright hour and minute hands", {152, 110}, true}};
  std::optional<Image> firstMenu;
  for (const auto& spot : kSpots) {
    SCOPED_TRACE(spot.what);
    const Pixel seen = CaptureWindow(display(), clock).At(spot.spot.x, spot.spot.y);
    const Pixel bareFace = face->At(spot.spot.x, spot.spot.y);
    if (spot.onHand) {
      ASSERT_FALSE(IsWhiteOrClear(hourHand->At(spot.spot.x, spot.spot.y))) << "the upright hour hand covers the spot";
      ASSERT_NE(seen, bareFace) << "a hand is drawn over the face at the spot";
    } else {
      ASSERT_EQ(seen, bareFace) << "nothing is drawn over the face at the spot";
    }

    const Point pointer = At(window, spot.spot.x, spot.spot.y);
    const Window menu = OpenPopup(run, display(), pointer);
    ASSERT_NE(menu, kNoWindow);
    EXPECT_TRUE(IsOverrideRedirect(display(), menu));
    EXPECT_EQ(WindowPid(display(), menu), WindowPid(display(), clock));
    const Rect placed = GeometryOf(display(), menu);
    EXPECT_EQ((Point{placed.x, placed.y}), (Point{pointer.x + 3, pointer.y + 3})) << "the pointer is at " << pointer;

    const Image look = SteadyCapture(display(), menu);
    EXPECT_EQ(RowLayout(look), "TTST") << "设置皮肤(&S), 整点报时(&Z), a separator line, 退出(&X)";
    if (!firstMenu) {
      firstMenu = look;
      SaveScreenshot(display(), "popup-menu-open");
      SavePng(look, TestOutputDir() / "popup-menu.png");
      ExpectChineseCaptionsDrawn(look);
    } else {
      EXPECT_TRUE(SameImage(look, *firstMenu)) << "the menu differs from the one opened over the bare face";
    }
    ASSERT_TRUE(TapKey(display(), "Escape"));
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowViewable(display(), menu); })) << "Esc did not close the menu";
  }
}

TEST_F(PopupMenu, AccessKeyZFlipsTheTickAndRewritesBothKeys) {
  const struct {
    const char* what;
    std::optional<std::string> stored;
    bool tickedAtStart;
    std::string afterFirst, afterSecond;
  } kCases[] = {
      {"no settings file: the first save creates it", std::nullopt, false, Settings(kBlueGbk, "1"),
       Settings(kBlueGbk, "0")},
      {"a stored 2", Settings(kBlueGbk, "2"), true, Settings(kBlueGbk, "0"), Settings(kBlueGbk, "1")},
      {"a stored -3 and no skin key", SectionLine() + ChimeLine("-3"), true,
       SectionLine() + ChimeLine("0") + SkinLine(kBlueGbk), SectionLine() + ChimeLine("1") + SkinLine(kBlueGbk)},
  };
  std::optional<Image> tickedMenu;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    ProgramRun run(server(), ClockProgram());
    if (c.stored) run.WriteFile(kSettingsFile, *c.stored);
    const Window clock = StartClock(run, display());
    ASSERT_NE(clock, kNoWindow);
    const Point spot = At(GeometryOf(display(), clock), kLowerRight.x, kLowerRight.y);

    const std::string* const kExpected[] = {&c.afterFirst, &c.afterSecond};
    std::vector<Image> looks;  // the menu before each toggle, and after the last
    for (int toggle = 0; toggle <= 2; ++toggle) {
      const Window menu = OpenPopup(run, display(), spot);
      ASSERT_NE(menu, kNoWindow);
      looks.push_back(SteadyCapture(display(), menu));
      if (toggle == 2) break;
      ASSERT_TRUE(TapKey(display(), "z"));
      ASSERT_TRUE(WaitUntil([&] { return run.ReadFile(kSettingsFile) == *kExpected[toggle]; }))
          << "after toggle " << toggle + 1 << " the file holds\n"
          << run.ReadFile(kSettingsFile).value_or("(no file)");
    }
    ASSERT_TRUE(TapKey(display(), "Escape"));
    EXPECT_FALSE(SameImage(looks[0], looks[1])) << "the first toggle left the menu's look (its tick) as it was";
    EXPECT_TRUE(SameImage(looks[0], looks[2])) << "two toggles did not bring the menu's look back";
    const Image& ticked = c.tickedAtStart ? looks[0] : looks[1];
    if (!tickedMenu)
      tickedMenu = ticked;
    else
      EXPECT_TRUE(SameImage(ticked, *tickedMenu)) << "the ticked menu looks different from the other runs'";
    if (!c.stored) SavePng(looks[1], TestOutputDir() / "popup-menu-ticked.png");
  }
}

TEST_F(PopupMenu, EscapeOrAClickOutsideClosesItWithoutAChoice) {
  for (const bool byEscape : {true, false}) {
    SCOPED_TRACE(byEscape ? "Esc" : "a left click on the screen outside the menu and the clock");
    ProgramRun run(server(), ClockProgram());
    const Window clock = StartClock(run, display());
    ASSERT_NE(clock, kNoWindow);
    const Point spot = At(GeometryOf(display(), clock), kLowerRight.x, kLowerRight.y);
    const Window menu = OpenPopup(run, display(), spot);
    ASSERT_NE(menu, kNoWindow);
    const Image unticked = SteadyCapture(display(), menu);

    if (byEscape)
      ASSERT_TRUE(TapKey(display(), "Escape"));
    else
      Click(display(), 100, 100);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowViewable(display(), menu); })) << "the menu stayed open";
    Pause(300ms);  // a choice would be delivered from the message loop by now
    EXPECT_TRUE(run.IsRunning()) << run.Describe();
    EXPECT_EQ(run.Windows(), std::vector<Window>{clock}) << "a window opened after the menu closed";
    EXPECT_FALSE(run.Exists(kSettingsFile)) << "closing the menu wrote the settings file";

    const Window again = OpenPopup(run, display(), spot);
    ASSERT_NE(again, kNoWindow);
    EXPECT_TRUE(SameImage(SteadyCapture(display(), again), unticked)) << "the chime item changed its tick";
    ASSERT_TRUE(TapKey(display(), "Escape"));
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowViewable(display(), again); }));
    EXPECT_EQ(EndWithEscape(run, display(), clock), 0);
    EXPECT_FALSE(run.Exists(kSettingsFile));
  }
}

TEST_F(PopupMenu, AccessKeyXEndsTheProgramWithoutWritingTheFile) {
  const std::optional<std::string> kStored[] = {
      std::nullopt,
      // Values a save would rewrite ("2 " as "2"), and a section of another program.
      SectionLine() + SkinLine(kClassicGbk) + ChimeLine("2 ") + "[other]\r\nkey=value\r\n",
  };
  for (const auto& stored : kStored) {
    SCOPED_TRACE(stored ? "with a settings file" : "without a settings file");
    ProgramRun run(server(), ClockProgram());
    if (stored) run.WriteFile(kSettingsFile, *stored);
    const Window clock = StartClock(run, display());
    ASSERT_NE(clock, kNoWindow);
    ASSERT_NE(OpenPopup(run, display(), At(GeometryOf(display(), clock), kLowerRight.x, kLowerRight.y)), kNoWindow);
    ASSERT_TRUE(TapKey(display(), "x"));
    EXPECT_EQ(run.WaitForExit(), 0);
    EXPECT_EQ(run.ReadFile(kSettingsFile), stored);
  }
}

TEST_F(PopupMenu, SecondHandKeepsSteppingWhileTheMenuIsOpen) {
  ProgramRun run(server(), ClockProgram());
  const Window clock = StartClock(run, display());
  ASSERT_NE(clock, kNoWindow);
  const Rect window = GeometryOf(display(), clock);
  const Window menu = OpenPopup(run, display(), At(window, kLowerRight.x, kLowerRight.y));
  ASSERT_NE(menu, kNoWindow);
  // The second hand sweeps rows 53 to 247 of the face; the menu opens below.
  const Rect faceAbove{window.x, window.y, 300, 250};
  ASSERT_GE(GeometryOf(display(), menu).y, faceAbove.y + faceAbove.height);

  for (int step = 1; step <= 2; ++step) {
    SCOPED_TRACE("step " + std::to_string(step));
    const Image before = CaptureArea(display(), faceAbove);
    EXPECT_TRUE(WaitUntil([&] { return !SameImage(CaptureArea(display(), faceAbove), before); }, 2000ms, 20ms))
        << "the face above the open menu did not change for 2 s";
  }
  EXPECT_TRUE(IsWindowViewable(display(), menu)) << "the menu closed by itself";
}

}  // namespace
