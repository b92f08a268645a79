// The skin chooser "皮肤列表" on a bare X server: how it opens, what its list
// shows, how a choice reaches the settings file and the clock, what closing
// it without a choice leaves, and that the clock is shut off from input but
// keeps time while it is open.
#include <cmath>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "clock_scenario.h"
#include "face_pixels.h"
#include "pictures.h"
#include "window_placement.h"

namespace {

using namespace x11test;
using namespace menu_chooser;
using namespace std::chrono_literals;

// Where the tests right-click the face: inside the outline of every face they
// use, the small one of the shape test included.
constexpr Point kFaceSpot{200, 230};

// The ring of the face between the hands' reach (97 pixels from the centre)
// and its outline: only the face picture shows there.
bool InFaceRing(int x, int y) {
  const double r = std::hypot(x - 150, y - 150);
  return r >= 100 && r <= 140;
}

// How many pixels of the clock's face ring differ from `face`.
int FaceRingMismatches(Display* display, Window clock, const Image& face) {
  return CountMismatches(CaptureWindow(display, clock), face, [&](int x, int y) { return InFaceRing(x, y); });
}

// Pixels of the 300 x 300 window where the X shape and `inside` disagree.
int ShapeMismatches(Display* display, Window clock, const std::function<bool(int, int)>& inside) {
  const auto shape = ShapeRectangles(display, clock);
  int wrong = 0;
  for (int y = 0; y < 300; ++y) {
    for (int x = 0; x < 300; ++x) wrong += ShapeContains(shape, x, y) != inside(x, y);
  }
  return wrong;
}

std::optional<Image> SkinFace(const ProgramRun& run, std::string_view skinDir) {
  return ReadGif(run.PathOf(std::string(skinDir) + "/" + std::string(kFaceFile)));
}

class SkinChooser : public X11Test {
 protected:
  // Clicks the entry of the skin directory and waits for the list to show
  // it selected.
  void SelectEntry(const ProgramRun& run, Window chooser, std::string_view skinDir) {
    const Rect list = LayoutOf(GeometryOf(display(), chooser)).list;
    const int entry = EntryOf(run, skinDir);
    const ListView before = ReadList(display(), list);
    ASSERT_GE(entry, 0);
    ASSERT_LT(entry, static_cast<int>(before.entries.size()));
    Click(display(), before.entries[entry].Centre());
    ASSERT_TRUE(WaitUntil([&] { return ReadList(display(), list).selected == entry; }))
        << "a click on entry " << entry << " did not select it";
  }

  // A double-click chose 经典: the chooser closes, the settings file holds
  // its name, the clock shows its face and takes input again.
  void ExpectDoubleClickApplied(ProgramRun& run, Window clock, const Image& classicFace) {
    ASSERT_TRUE(WaitUntil([&] { return ChooserGone(run, display()); })) << "the double-click did not close the chooser";
    EXPECT_TRUE(WaitUntil([&] { return run.ReadFile(kSettingsFile) == Settings(kClassicGbk, "0"); }))
        << run.ReadFile(kSettingsFile).value_or("(no file)");
    EXPECT_TRUE(WaitUntil([&] { return FaceRingMismatches(display(), clock, classicFace) == 0; }))
        << "the clock does not show the face of 经典";
    ExpectClockTakesInputAndEnds(run, clock);
  }

  // The clock answers the mouse and the keyboard again: a right-click opens
  // its menu, and Esc, once it has the focus, ends it with exit code 0.
  void ExpectClockTakesInputAndEnds(ProgramRun& run, Window clock) {
    const Point spot = At(GeometryOf(display(), clock), kFaceSpot.x, kFaceSpot.y);
    const Window menu = OpenPopupOnceResponsive(run, display(), spot);
    ASSERT_NE(menu, kNoWindow) << "no menu on the clock after the chooser closed";
    ASSERT_TRUE(TapKey(display(), "Escape"));
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowViewable(display(), menu); }));
    EXPECT_EQ(EndWithEscape(run, display(), clock), 0);
  }
};

TEST_F(SkinChooser, OpensCentredWithEverySkinListedAndTheCurrentOneSelected) {
  const struct {
    const char* what;
    std::optional<std::string> stored;
    std::string_view currentDir;
    std::string afterOk;  // OK at once applies the selected, current skin
  } kCases[] = {
      {"no settings file: the skin 蓝色", std::nullopt, kBlueDir, Settings(kBlueGbk, "0")},
      // A save writes the stored 1.5 back as 1, so the file shows it was written.
      {"the stored skin 经典", Settings(kClassicGbk, "1.5"), kClassicDir, Settings(kClassicGbk, "1")},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    ProgramRun run(server(), ClockProgram());
    if (c.stored) run.WriteFile(kSettingsFile, *c.stored);
    const Window clock = StartClock(run, display());
    ASSERT_NE(clock, kNoWindow);
    const Window chooser = OpenChooser(run, display(), At(GeometryOf(display(), clock), kFaceSpot.x, kFaceSpot.y));
    ASSERT_NE(chooser, kNoWindow);

    EXPECT_EQ(run.Windows(), (std::vector<Window>{clock, chooser})) << "the menu closed, the chooser on top";
    EXPECT_FALSE(IsOverrideRedirect(display(), chooser));
    EXPECT_EQ(WindowPid(display(), chooser), WindowPid(display(), clock));
    const Rect client = GeometryOf(display(), chooser);
    const int width = server().Options().width, height = server().Options().height;
    EXPECT_EQ((Point{client.x, client.y}), (Point{(width - 182) / 2, (height - 179) / 2}))
        << "centred by its outer size of 182 x 179; no frame on a bare server";

    const ChooserLayout layout = LayoutOf(client);
    const ListView list = ReadList(display(), layout.list);
    const auto order = SkinDirectoryOrder(run);
    ASSERT_EQ(order.size(), 2u) << "the program directory's skins";
    EXPECT_EQ(list.entries.size(), order.size()) << "one entry per skin directory";
    EXPECT_EQ(list.selected, EntryOf(run, c.currentDir)) << "the current skin's entry is selected";
    if (!c.stored) SaveScreenshot(display(), "chooser-open");

    Click(display(), layout.button.Centre());
    ASSERT_TRUE(WaitUntil([&] { return ChooserGone(run, display()); })) << "OK did not close the chooser";
    EXPECT_TRUE(WaitUntil([&] { return run.ReadFile(kSettingsFile) == c.afterOk; }))
        << run.ReadFile(kSettingsFile).value_or("(no file)");
  }
}

TEST_F(SkinChooser, ReleaseOnTheButtonAppliesTheSelectedSkinAtOnce) {
  ProgramRun run(server(), ClockProgram());
  run.WriteFile(kSettingsFile, Settings(kBlueGbk, "2"));
  // 经典 gets a face of a smaller, plain outline of its own, so that the new
  // window shape shows.
  constexpr std::uint32_t kGreen = 0x2E7D32;
  auto inDisc = [](int x, int y) { return std::hypot(x - 149.5, y - 149.5) <= 120; };
  run.WriteFile(std::string(kClassicDir) + "/" + std::string(kFaceFile),
                MakeBmp(300, 300, [&](int x, int y) { return inDisc(x, y) ? kGreen : 0xFFFFFFu; }));
  const auto blueFace = SkinFace(run, kBlueDir);
  ASSERT_TRUE(blueFace);
  const Window clock = StartClock(run, display());
  ASSERT_NE(clock, kNoWindow);
  ASSERT_EQ(ShapeMismatches(display(), clock, [&](int x, int y) { return !IsWhiteOrClear(blueFace->At(x, y)); }), 0)
      << "at start the window has the outline of 蓝色";

  const Window chooser = OpenChooser(run, display(), At(GeometryOf(display(), clock), kFaceSpot.x, kFaceSpot.y));
  ASSERT_NE(chooser, kNoWindow);
  SelectEntry(run, chooser, kClassicDir);
  const Point button = LayoutOf(GeometryOf(display(), chooser)).button.Centre();
  const Point outside = LayoutOf(GeometryOf(display(), chooser)).background;
  MovePointer(display(), button);
  PressButton(display());
  MovePointer(display(), outside);  // off the button and back, the press held
  MovePointer(display(), button);
  ReleaseButton(display());

  ASSERT_TRUE(WaitUntil([&] { return ChooserGone(run, display()); })) << "the release did not close the chooser";
  EXPECT_TRUE(WaitUntil([&] { return run.ReadFile(kSettingsFile) == Settings(kClassicGbk, "2"); }))
      << run.ReadFile(kSettingsFile).value_or("(no file)");
  EXPECT_TRUE(WaitUntil([&] { return ShapeMismatches(display(), clock, inDisc) == 0; }))
      << "the window's shape is not the new face's outline; pixels off: " << ShapeMismatches(display(), clock, inDisc);
  Image newFace(300, 300);
  for (int y = 0; y < 300; ++y) {
    for (int x = 0; x < 300; ++x) newFace.Set(x, y, Pixel::FromRgb(inDisc(x, y) ? kGreen : 0xFFFFFF));
  }
  EXPECT_TRUE(WaitUntil([&] {
    return CountMismatches(CaptureWindow(display(), clock), newFace,
                           [&](int x, int y) { return InFaceRing(x, y) && inDisc(x, y); }) == 0;
  })) << "the clock does not show the new face";
  SaveScreenshot(display(), "after-choosing");
  ExpectClockTakesInputAndEnds(run, clock);
  EXPECT_EQ(run.ReadFile(kSettingsFile), Settings(kClassicGbk, "2"));
}

TEST_F(SkinChooser, DoubleClickOnAnEntryAppliesIt) {
  ProgramRun run(server(), ClockProgram());
  const auto blueFace = SkinFace(run, kBlueDir);
  const auto classicFace = SkinFace(run, kClassicDir);
  ASSERT_TRUE(blueFace && classicFace);
  ASSERT_GT(CountMismatches(*blueFace, *classicFace, InFaceRing), 1000) << "the two skins' faces differ";
  const Window clock = StartClock(run, display());
  ASSERT_NE(clock, kNoWindow);
  EXPECT_EQ(FaceRingMismatches(display(), clock, *blueFace), 0);

  const Window chooser = OpenChooser(run, display(), At(GeometryOf(display(), clock), kFaceSpot.x, kFaceSpot.y));
  ASSERT_NE(chooser, kNoWindow);
  const ListView list = ReadList(display(), LayoutOf(GeometryOf(display(), chooser)).list);
  const int entry = EntryOf(run, kClassicDir);
  ASSERT_TRUE(entry >= 0 && entry < static_cast<int>(list.entries.size()));
  DoubleClick(display(), list.entries[entry].Centre().x, list.entries[entry].Centre().y);
  ExpectDoubleClickApplied(run, clock, *classicFace);
}

// The list keeps its selection: neither a click on its blank area nor a
// Ctrl+click or Ctrl+Space on the selected entry leaves it without one, and a
// double-click on the blank area applies the entry selected then.
TEST_F(SkinChooser, TheListKeepsItsSelectionAndADoubleClickOnItsBlankAreaAppliesIt) {
  ProgramRun run(server(), ClockProgram());
  const auto classicFace = SkinFace(run, kClassicDir);
  ASSERT_TRUE(classicFace);
  Window clock = kNoWindow, chooser = kNoWindow;
  ASSERT_TRUE(StartAndOpenChooser(run, display(), kFaceSpot, clock, chooser));
  const Rect listRect = LayoutOf(GeometryOf(display(), chooser)).list;
  SelectEntry(run, chooser, kClassicDir);
  const int entry = EntryOf(run, kClassicDir);
  const Rect selected = ReadList(display(), listRect).entries[entry];
  const Point blank{listRect.x + listRect.width / 2, listRect.y + listRect.height - 12};
  ASSERT_GT(blank.y, ReadList(display(), listRect).entries.back().y + 30) << "room below the last entry";

  const struct {
    const char* what;
    std::function<void()> act;
  } kAttempts[] = {
      {"a click below the entries", [&] { Click(display(), blank); }},
      {"a Ctrl+click on the selected entry",
       [&] {
         PressKey(display(), "Control_L");
         Click(display(), selected.Centre());
         ReleaseKey(display(), "Control_L");
       }},
      {"Ctrl+Space on the selected entry", [&] { TapKey(display(), "Control+space"); }},
  };
  constexpr auto kBeyondDoubleClick = 600ms;
  for (const auto& attempt : kAttempts) {
    SCOPED_TRACE(attempt.what);
    // Clicks further apart than a double-click, which would apply the entry.
    Pause(kBeyondDoubleClick);
    SelectEntry(run, chooser, kClassicDir);
    Pause(kBeyondDoubleClick);
    attempt.act();
    Pause(150ms);
    EXPECT_EQ(ReadList(display(), listRect).selected, entry) << "the selection moved or went";
  }
  SaveScreenshot(display(), "selection-kept");

  DoubleClick(display(), blank.x, blank.y);
  ExpectDoubleClickApplied(run, clock, *classicFace);
}

// Where the red second hand points, in degrees from twelve; -1 when the
// clock shows no second hand, -2 while a step is being painted (two shots
// 20 ms apart disagree).
double SecondHandAngle(Display* display, Window clock) {
  auto read = [&] { return clockscreen::MeanAngleFromPivot(clockscreen::RedPixels(CaptureWindow(display, clock))); };
  const double first = read();
  Pause(20ms);
  const double second = read();
  return clockscreen::AngleBetween(first, second) < 0.5 ? second : -2;
}

// The second of the minute the system clock reads now, as the clock reads it.
int LocalSecondNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local.tm_sec;
}

// Without a second hand at start the hands stand still; choosing a skin that
// has one puts them on the time at once, and the second hand steps on.
TEST_F(SkinChooser, ASkinWithASecondHandStartsHandsThatStoodStillSinceTheStart) {
  ProgramRun run(server(), ClockProgram());
  constexpr std::string_view kFrozenDir = "skins/frozen";
  const std::string secondHand = "/\xE7\xA7\x92\xE9\x92\x88.gif";  // 秒针.gif
  run.Copy(kBlueDir, kFrozenDir);
  run.Remove(std::string(kFrozenDir) + secondHand);
  // 蓝色's second hand reaches out on both sides of the pivot; a plain red
  // ray up from the pivot shows where the hand points without doubt.
  run.WriteFile(std::string(kBlueDir) + secondHand,
                MakeBmp(300, 300, [](int x, int y) { return x >= 149 && x <= 151 && y >= 50 && y < 140 ? 0xD00000u : 0xFFFFFFu; }));
  run.WriteFile(kSettingsFile, Settings("frozen", "0"));
  Window clock = kNoWindow, chooser = kNoWindow;
  ASSERT_TRUE(StartAndOpenChooser(run, display(), kFaceSpot, clock, chooser));
  ASSERT_TRUE(MoveWindowTo(display(), chooser, 0, 0));  // clear of the face
  EXPECT_LT(SecondHandAngle(display(), clock), 0) << "a second hand shows";
  SelectEntry(run, chooser, kBlueDir);
  Click(display(), LayoutOf(GeometryOf(display(), chooser)).button.Centre());
  ASSERT_TRUE(WaitUntil([&] { return ChooserGone(run, display()); })) << "OK did not close the chooser";

  // On the time within two seconds: at this second's angle or one step
  // either side of it, however the test's reading falls against the clock's.
  double angle = -1;
  EXPECT_TRUE(WaitUntil(
      [&] {
        angle = SecondHandAngle(display(), clock);
        return angle >= 0 && clockscreen::AngleBetween(angle, 6.0 * LocalSecondNow()) <= 8;
      },
      2000ms, 20ms))
      << "the second hand at " << angle << " degrees, the time's second " << LocalSecondNow();
  const double first = angle;
  EXPECT_TRUE(WaitUntil(
      [&] {
        angle = SecondHandAngle(display(), clock);
        return angle >= 0 && clockscreen::AngleBetween(angle, first) > 3;
      },
      1500ms, 20ms))
      << "the second hand did not step on from " << first << " degrees";
  EXPECT_LT(clockscreen::AngleBetween(angle, first + 6), 2) << "a step is 6 degrees clockwise";
  SaveScreenshot(display(), "hands-restarted");
  EXPECT_EQ(EndWithEscape(run, display(), clock), 0);
}

// A window manager that minimises the chooser by itself would leave the
// clock shut off with nothing to bring the chooser back: it comes back at
// once, and once closed the clock takes input again.
TEST_F(SkinChooser, MinimisedByItselfItComesBackAtOnce) {
  ProgramRun run(server(), ClockProgram());
  Window clock = kNoWindow, chooser = kNoWindow;
  ASSERT_TRUE(StartAndOpenChooser(run, display(), kFaceSpot, clock, chooser));
  MinimiseAsWindowManager(display(), chooser);
  EXPECT_TRUE(WaitUntil([&] { return IsWindowViewable(display(), chooser); }, 2000ms)) << "the chooser stayed away";
  ASSERT_TRUE(SendDeleteWindow(display(), chooser));
  ASSERT_TRUE(WaitUntil([&] { return ChooserGone(run, display()); })) << "the chooser stayed open";
  ExpectClockTakesInputAndEnds(run, clock);
}

TEST_F(SkinChooser, EscapeOrTheCloseBoxChangesNothing) {
  // Any save would write the stored 1.5 back as 1.
  const std::string stored = Settings(kBlueGbk, "1.5");
  for (const bool byEscape : {true, false}) {
    SCOPED_TRACE(byEscape ? "Esc" : "the close box (WM_DELETE_WINDOW)");
    ProgramRun run(server(), ClockProgram());
    run.WriteFile(kSettingsFile, stored);
    const auto blueFace = SkinFace(run, kBlueDir);
    ASSERT_TRUE(blueFace);
    const Window clock = StartClock(run, display());
    ASSERT_NE(clock, kNoWindow);
    const Window chooser = OpenChooser(run, display(), At(GeometryOf(display(), clock), kFaceSpot.x, kFaceSpot.y));
    ASSERT_NE(chooser, kNoWindow);
    SelectEntry(run, chooser, kClassicDir);  // picked, never confirmed

    if (byEscape) {
      ASSERT_TRUE(GiveFocus(display(), chooser));
      ASSERT_TRUE(TapKey(display(), "Escape"));
    } else {
      ASSERT_TRUE(SendDeleteWindow(display(), chooser));
    }
    ASSERT_TRUE(WaitUntil([&] { return ChooserGone(run, display()); })) << "the chooser stayed open";
    Pause(200ms);
    EXPECT_TRUE(run.IsRunning()) << run.Describe();
    EXPECT_EQ(run.ReadFile(kSettingsFile), stored);
    EXPECT_EQ(FaceRingMismatches(display(), clock, *blueFace), 0) << "the clock's face changed";
    ExpectClockTakesInputAndEnds(run, clock);
    EXPECT_EQ(run.ReadFile(kSettingsFile), stored);
  }
}

TEST_F(SkinChooser, WhileOpenTheClockTakesNoInputButKeepsTime) {
  ProgramRun run(server(), ClockProgram());
  const Window clock = StartClock(run, display());
  ASSERT_NE(clock, kNoWindow);
  const Rect window = GeometryOf(display(), clock);
  const Window chooser = OpenChooser(run, display(), At(window, kFaceSpot.x, kFaceSpot.y));
  ASSERT_NE(chooser, kNoWindow);
  // Out of the way, as a user would drag it, so that all of the face shows.
  ASSERT_TRUE(MoveWindowTo(display(), chooser, 0, 0));
  const std::vector<Window> both{clock, chooser};

  const Image before = CaptureWindow(display(), clock);
  EXPECT_TRUE(WaitUntil([&] { return !SameImage(CaptureWindow(display(), clock), before); }, 2000ms, 20ms))
      << "the hands stood still for 2 s";

  Click(display(), At(window, 150, 235), Button::Right);
  Pause(300ms);
  EXPECT_EQ(run.Windows(), both) << "a right-click on the face opened a window";

  Drag(display(), At(window, 150, 235), At(window, 250, 300));
  Pause(300ms);
  EXPECT_EQ(GeometryOf(display(), clock), window) << "a drag moved the clock";

  ASSERT_TRUE(GiveFocus(display(), clock));
  ASSERT_TRUE(TapKey(display(), "Escape"));
  Pause(300ms);
  EXPECT_TRUE(run.IsRunning()) << "Esc to the clock window ended the program";
  EXPECT_EQ(run.Windows(), both) << "Esc to the clock window closed a window";

  ASSERT_TRUE(SendDeleteWindow(display(), chooser));
  ASSERT_TRUE(WaitUntil([&] { return ChooserGone(run, display()); }));
  ExpectClockTakesInputAndEnds(run, clock);
  EXPECT_FALSE(run.Exists(kSettingsFile));
}

}  // namespace
