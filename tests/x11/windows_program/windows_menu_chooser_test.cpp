// The Windows program's popup menu and skin chooser under Wine: the menu at
// the pointer with its Chinese captions, chosen by key and by mouse, the
// chime switch saved byte for byte, the chooser listing the skin folders
// with the current one selected, its OK button's pictures, and a
// double-click applying a skin.
#include "clock_scenario.h"
#include "pictures.h"
#include "windows_program.h"

namespace windows_program {
namespace {

using namespace x11test;
using namespace menu_chooser;
using namespace std::chrono_literals;

class WindowsMenu : public WindowsProgramTest {};
class WindowsChooser : public WindowsProgramTest {};

// Where on the face the chooser tests right-click for the menu.
constexpr Point kChooserSpot{150, 230};

TEST_F(WindowsMenu, OpensAtThePointerAndTogglesTheChimeByKeyAndByMouse) {
  ProgramRun run(server(), WindowsClockProgram());
  ASSERT_FALSE(run.Exists(kSettingsFile));
  const Window clock = StartClock(run, display());
  ASSERT_NE(clock, kNoWindow);
  const Point at = At(GeometryOf(display(), clock), 150, 210);

  // 3 pixels right of and below the pointer; Esc closes it and writes nothing.
  Window menu = OpenPopup(run, display(), at);
  ASSERT_NE(menu, kNoWindow);
  const Rect placed = GeometryOf(display(), menu);
  EXPECT_EQ(placed.x, at.x + 3);
  EXPECT_EQ(placed.y, at.y + 3);
  // 设置皮肤(&S), 整点报时(&Z), a separator, 退出(&X): three captions.
  const Image unticked = SteadyCapture(display(), menu);
  EXPECT_EQ(CaptionRows(unticked).size(), 3u);
  SaveScreenshot(display(), "popup-menu");
  TapKey(display(), "Escape");
  ASSERT_TRUE(WaitUntil([&] { return !IsWindowViewable(display(), menu); }));
  EXPECT_FALSE(run.Exists(kSettingsFile));

  // Z, the item's access key: the chime goes on and both keys are written.
  ASSERT_NE(OpenPopupOnceResponsive(run, display(), at), kNoWindow);
  TapKey(display(), "z");
  EXPECT_TRUE(WaitUntil([&] { return run.ReadFile(kSettingsFile) == Settings(kBlueGbk, "1"); }))
      << "settings: " << run.ReadFile(kSettingsFile).value_or("(none)");

  // The next popup shows the tick; a click on the item turns the chime off.
  menu = OpenPopupOnceResponsive(run, display(), at);
  ASSERT_NE(menu, kNoWindow);
  const Image ticked = SteadyCapture(display(), menu);
  EXPECT_FALSE(SameImage(ticked, unticked)) << "the ticked item looks as before";
  const std::vector<Rect> rows = CaptionRows(ticked);
  ASSERT_EQ(rows.size(), 3u);
  const Rect item = GeometryOf(display(), menu);
  Click(display(), {item.x + item.width / 2, item.y + rows[1].y + rows[1].height / 2});
  EXPECT_TRUE(WaitUntil([&] { return run.ReadFile(kSettingsFile) == Settings(kBlueGbk, "0"); }))
      << "settings: " << run.ReadFile(kSettingsFile).value_or("(none)");

  // X ends the program at once with exit code 0.
  ASSERT_NE(OpenPopupOnceResponsive(run, display(), at), kNoWindow);
  TapKey(display(), "x");
  EXPECT_EQ(run.WaitForExit(), 0);
}

TEST_F(WindowsChooser, ListsTheSkinFoldersWithTheCurrentOneSelectedAndDoubleClickApplies) {
  ProgramRun run(server(), WindowsClockProgram());
  // A third skin, a file that is no skin, and the current skin not first.
  run.Copy(kBlueDir, "skins/\xE7\xBB\xBF\xE8\x89\xB2");  // skins/绿色
  run.WriteFile("skins/readme.txt", "not a skin\n");
  run.WriteFile(kSettingsFile, Settings(kBlueGbk, "0"));
  const Window clock = StartClock(run, display());
  ASSERT_NE(clock, kNoWindow);
  const Image faceBefore = SteadyCapture(display(), clock);
  const Point onFace = At(GeometryOf(display(), clock), kChooserSpot.x, kChooserSpot.y);

  const Window chooser = OpenChooser(run, display(), onFace);
  ASSERT_NE(chooser, kNoWindow);
  // 182 x 179 with its frame, centred on the screen.
  EXPECT_EQ(GeometryOf(display(), chooser), (Rect{(1280 - 182) / 2, (1024 - 179) / 2, 182, 179}));
  SaveScreenshot(display(), "chooser");
  const auto client = ChooserClient(display(), chooser);
  ASSERT_TRUE(client);
  const ChooserLayout layout = LayoutOf(*client);
  const ListView list = ReadList(display(), layout.list);
  EXPECT_EQ(list.entries.size(), SkinDirectoryOrder(run).size());
  EXPECT_EQ(list.entries.size(), 3u);
  EXPECT_EQ(list.selected, EntryOf(run, kBlueDir));

  // The clock is disabled meanwhile: a right click opens no menu.
  const auto before = run.Windows();
  Click(display(), onFace, Button::Right);
  EXPECT_FALSE(WaitUntil([&] { return run.Windows().size() > before.size(); }, 800ms))
      << "the disabled clock opened its menu";

  // A double-click on 经典 applies it: saved, loaded, the chooser gone.
  const int classic = EntryOf(run, kClassicDir);
  ASSERT_GE(classic, 0);
  const Point entry = list.entries[static_cast<size_t>(classic)].Centre();
  MovePointer(display(), entry);
  Click(display(), entry);
  Pause(60ms);
  Click(display(), entry);
  EXPECT_TRUE(WaitUntil([&] { return ChooserGone(run, display()); })) << "the chooser stayed open";
  EXPECT_TRUE(WaitUntil([&] { return run.ReadFile(kSettingsFile) == Settings(kClassicGbk, "0"); }))
      << "settings: " << run.ReadFile(kSettingsFile).value_or("(none)");
  const bool newFace = WaitUntil([&] {
    const Image now = CaptureWindow(display(), clock);
    return CountMismatches(now, faceBefore, [](int x, int y) { return x > 20 && x < 80 && y > 130 && y < 170; }) >
           500;
  });
  EXPECT_TRUE(newFace) << "the clock still shows the old face";
  SaveScreenshot(display(), "after-choosing-classic");
}

TEST_F(WindowsChooser, OkButtonShowsItsPicturesAndAppliesOnlyAPressAndReleaseOnIt) {
  const auto normal = ReadGif(CLOCK_ASSETS_DIR "/ok_normal.gif");
  const auto hover = ReadGif(CLOCK_ASSETS_DIR "/ok_hover.gif");
  const auto pressed = ReadGif(CLOCK_ASSETS_DIR "/ok_pressed.gif");
  ASSERT_TRUE(normal && hover && pressed);
  ProgramRun run(server(), WindowsClockProgram());
  run.WriteFile(kSettingsFile, Settings(kClassicGbk, "1"));
  Window clock = kNoWindow, chooser = kNoWindow;
  ASSERT_TRUE(StartAndOpenChooser(run, display(), kChooserSpot, clock, chooser));
  const auto client = ChooserClient(display(), chooser);
  ASSERT_TRUE(client);
  const Rect button = LayoutOf(*client).button;

  auto shows = [&](const Image& picture) {
    return WaitUntil([&] {
      return CountMismatches(CaptureArea(display(), button), picture, [](int, int) { return true; }) == 0;
    });
  };
  EXPECT_TRUE(shows(*normal)) << "normal picture at first";
  MovePointer(display(), button.Centre());
  EXPECT_TRUE(shows(*hover)) << "hover picture with the pointer on it";
  PressButton(display());
  EXPECT_TRUE(shows(*pressed)) << "pressed picture while pressed";
  // Out of the box and released there: nothing applies.
  MovePointer(display(), {button.x + button.width + 30, button.y + button.height / 2});
  ReleaseButton(display());
  EXPECT_TRUE(shows(*normal)) << "normal picture after a release outside";
  EXPECT_FALSE(WaitUntil([&] { return ChooserGone(run, display()); }, 500ms)) << "a release outside applied";
  // A press and a release on it apply the selected entry, the current skin.
  MovePointer(display(), button.Centre());
  EXPECT_TRUE(shows(*hover)) << "hover picture on coming back";
  Click(display(), button.Centre());
  EXPECT_TRUE(WaitUntil([&] { return ChooserGone(run, display()); })) << "the chooser stayed open";
  EXPECT_EQ(run.ReadFile(kSettingsFile), Settings(kClassicGbk, "1"));
  EXPECT_EQ(EndWithEscape(run, display(), clock), 0);
}


TEST_F(WindowsChooser, EscapeClosesItWithoutAChangeWhileTheClockTicksOn) {
  ProgramRun run(server(), WindowsClockProgram());
  run.WriteFile(kSettingsFile, Settings(kBlueGbk, "1"));
  Window clock = kNoWindow, chooser = kNoWindow;
  ASSERT_TRUE(StartAndOpenChooser(run, display(), kChooserSpot, clock, chooser));
  // The disabled clock's second hand still steps: its part of the face
  // outside the chooser changes. The chooser hides the hand's tip for up to
  // eight seconds of each quarter turn (near the diagonals).
  const Rect face = GeometryOf(display(), clock), box = GeometryOf(display(), chooser);
  auto outsideChooser = [&](int x, int y) {
    const int rx = face.x + x, ry = face.y + y;
    return rx < box.x || rx >= box.x + box.width || ry < box.y || ry >= box.y + box.height;
  };
  const Image first = CaptureWindow(display(), clock);
  EXPECT_TRUE(WaitUntil([&] { return CountMismatches(CaptureWindow(display(), clock), first, outsideChooser) > 0; },
                        12s, 100ms))
      << "the clock stood still while the chooser was open";
  ASSERT_TRUE(GiveFocus(display(), chooser));
  TapKey(display(), "Escape");
  EXPECT_TRUE(WaitUntil([&] { return ChooserGone(run, display()); })) << "Esc left the chooser open";
  EXPECT_EQ(run.ReadFile(kSettingsFile), Settings(kBlueGbk, "1"));
  // The clock takes input again: its menu opens.
  EXPECT_NE(OpenPopupOnceResponsive(run, display(), At(face, kChooserSpot.x, kChooserSpot.y)), kNoWindow);
}

}  // namespace
}  // namespace windows_program
