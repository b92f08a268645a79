// A skin unpacked from an archive made on Windows keeps its names as GBK
// bytes: the folder and its four pictures. The chooser lists it under its
// Chinese name, choosing it loads it and stores its name in the settings
// file, and the next start loads it again.
#include <cmath>
#include <filesystem>
#include <string>

#include "clock_scenario.h"
#include "pictures.h"

namespace {

using namespace x11test;
using namespace menu_chooser;

constexpr Point kFaceSpot{200, 230};
const std::string kClassicGbkDir = "skins/" + std::string(kClassicGbk);  // the folder's name as GBK bytes

// The four pictures' names as GBK bytes: 背景, 时针, 分针, 秒针.
const char* const kPicturesUtf8[] = {"背景.gif", "时针.gif", "分针.gif", "秒针.gif"};
const char* const kPicturesGbk[] = {"\xB1\xB3\xBE\xB0.gif", "\xCA\xB1\xD5\xEB.gif", "\xB7\xD6\xD5\xEB.gif",
                                    "\xC3\xEB\xD5\xEB.gif"};

bool InFaceRing(int x, int y) {
  const double r = std::hypot(x - 150, y - 150);
  return r >= 100 && r <= 140;
}
// Within the hands' reach.
bool InHandsReach(int x, int y) { return std::hypot(x - 150, y - 150) < 95; }

// Renames the shipped skin 经典 and its pictures to their GBK bytes.
void SpellClassicInGbk(ProgramRun& run) {
  std::filesystem::rename(run.PathOf(kClassicDir), run.PathOf(kClassicGbkDir));
  for (int i = 0; i < 4; ++i)
    std::filesystem::rename(run.PathOf(kClassicGbkDir + "/" + kPicturesUtf8[i]),
                            run.PathOf(kClassicGbkDir + "/" + kPicturesGbk[i]));
}

class GbkNames : public X11Test {
 protected:
  // The list row of the skin folder as the screen shows it, with the chooser
  // open over a clock started on the skin 蓝色.
  Image ChooserRowOf(ProgramRun& run, std::string_view skinDir, Window& clock) {
    clock = StartClock(run, display());
    if (clock == kNoWindow) return {};
    const Window chooser = OpenChooser(run, display(), At(GeometryOf(display(), clock), kFaceSpot.x, kFaceSpot.y));
    if (chooser == kNoWindow) return {};
    const Rect list = LayoutOf(GeometryOf(display(), chooser)).list;
    const ListView view = ReadList(display(), list);
    const int entry = EntryOf(run, skinDir);
    EXPECT_EQ(view.entries.size(), 2u);
    if (entry < 0 || entry >= static_cast<int>(view.entries.size())) {
      ADD_FAILURE() << "no entry for the folder";
      return {};
    }
    row_ = view.entries[entry];
    return CaptureArea(display(), row_);
  }
  Rect row_;
};

TEST_F(GbkNames, AGbkNamedSkinIsListedChosenStoredAndLoadedAgain) {
  // The entry of 经典 as the shipped UTF-8 folder shows it.
  Image utf8Row;
  {
    ProgramRun run(server(), ClockProgram());
    Window clock = kNoWindow;
    utf8Row = ChooserRowOf(run, kClassicDir, clock);
    ASSERT_FALSE(utf8Row.Empty());
    run.Kill();
  }

  ProgramRun run(server(), ClockProgram());
  SpellClassicInGbk(run);
  const auto classicFace = ReadGif(run.PathOf(kClassicGbkDir + "/" + kPicturesGbk[0]));
  ASSERT_TRUE(classicFace);

  Window clock = kNoWindow;
  const Image gbkRow = ChooserRowOf(run, kClassicGbkDir, clock);
  ASSERT_FALSE(gbkRow.Empty());
  EXPECT_TRUE(SameImage(gbkRow, utf8Row)) << "the GBK-named folder is not listed as 经典";
  SaveScreenshot(display(), "gbk-named-skin-listed");

  DoubleClick(display(), row_.Centre().x, row_.Centre().y);
  ASSERT_TRUE(WaitUntil([&] { return ChooserGone(run, display()); })) << "the double-click did not close the chooser";
  EXPECT_TRUE(WaitUntil([&] { return run.ReadFile(kSettingsFile) == Settings(kClassicGbk, "0"); }))
      << run.ReadFile(kSettingsFile).value_or("(no file)");
  EXPECT_TRUE(WaitUntil([&] { return CountMismatches(CaptureWindow(display(), clock), *classicFace, InFaceRing) == 0; }))
      << "the clock does not show the face of the GBK-named skin";
  EXPECT_EQ(EndWithEscape(run, display(), clock), 0);

  // The next start reads the stored name and loads the skin again, its
  // hands as well (they differ from the bare face within their reach).
  ProgramRun next(server(), ClockProgram());
  SpellClassicInGbk(next);
  next.WriteFile(kSettingsFile, run.ReadFile(kSettingsFile).value_or(""));
  const Window again = StartClock(next, display());
  ASSERT_NE(again, kNoWindow);
  EXPECT_TRUE(WaitUntil([&] { return CountMismatches(CaptureWindow(display(), again), *classicFace, InFaceRing) == 0; }))
      << "the next start does not show the GBK-named skin";
  EXPECT_GT(CountMismatches(CaptureWindow(display(), again), *classicFace, InHandsReach), 100) << "no hands";
  SaveScreenshot(display(), "gbk-named-skin-after-restart");
  EXPECT_EQ(EndWithEscape(next, display(), again), 0);
}

}  // namespace
