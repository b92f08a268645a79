// The skin chooser: the list of skin directories, the current skin
// selected, a choice applied and saved, Esc changing nothing.
#include <dirent.h>

#include <QApplication>
#include <QListWidget>
#include <QTest>
#include <QTimer>

#include "platform/core/gbk.h"
#include "tests/clock/clock_fixture.h"

namespace skinclock::test {
namespace {

const std::string kSkinKey(clocktest::kSkinKey);

class SkinChooserTest : public ClockTest {
 protected:
  // Opens the chooser; `inside` runs in its modal loop. A safety timer
  // closes a chooser the test forgot, so nothing can hang.
  void OpenChooser(std::function<void()> inside) {
    // OnMenuSetSkin returns only when the chooser has closed, so `inside` is queued first and runs
    // within that call. It has to close the chooser or set off its closing.
    bool ran = false;
    QTimer::singleShot(0, [&] {
      ran = true;
      inside();
    });
    QTimer safety;
    safety.setSingleShot(true);
    // The window may already be gone when the timer fires, so it is looked up again before it is
    // destroyed.
    QObject::connect(&safety, &QTimer::timeout, [] {
      if (platform::test_hooks::IsWindowLoaded(forms::kSkinListWindowId))
        platform::DestroyUnit(forms::SkinListWindow, true);
    });
    // These five seconds are real time; Advance does not move them.
    safety.start(5000);
    OnMenuSetSkin();
    EXPECT_TRUE(ran);
    EXPECT_FALSE(platform::test_hooks::IsWindowLoaded(forms::kSkinListWindowId));
  }
  // The list holds GBK text, so the names returned here are GBK and not the UTF-8 names on disk.
  std::vector<std::string> Entries() {
    std::vector<std::string> names;
    for (int i = 0; i < platform::ListCount(forms::SkinList); ++i)
      names.emplace_back(platform::ListItemText(forms::SkinList, i).view());
    return names;
  }
  int Selection() { return platform::ReadUnitProperty(forms::SkinList, platform::CurrentSelection); }
  QWidget* Chooser() { return platform::test_hooks::WindowWidget(forms::kSkinListWindowId); }
  std::string StoredSkin() { return StoredSetting(kSkinKey); }
  // The directory's own listing order, "." and ".." and files left out.
  std::vector<std::string> DirectoryOrder() {
    // readdir gives the names unsorted, and that order is kept because the list is expected to
    // show the same one. Names are turned into GBK to match Entries().
    std::vector<std::string> names;
    DIR* d = opendir((Dir() / "skins").c_str());
    while (dirent* e = readdir(d)) {
      std::string n = e->d_name;
      if (n != "." && n != ".." && fs::is_directory(Dir() / "skins" / n))
        names.push_back(std::string(platform::Utf8ToGbk(n)));
    }
    closedir(d);
    return names;
  }
};

TEST_F(SkinChooserTest, ListsEverySkinDirectoryAndSelectsTheCurrentOne) {
  // The mixed case would expose a sorted list, and .hidden shows that only "." and ".." are left
  // out, not every name with a leading dot.
  for (const char* name : {"zeta", ".hidden", "Alpha", "m"}) CopyDefaultSkin(name);
  WriteFile(Dir() / "skins" / "notes.txt", "not a skin");
  WriteFile(SettingsPath(), "[\xC5\xE4\xD6\xC3]\r\n" + kSkinKey + "=zeta\r\n");
  StartClock({2026, 12, 19, 9, 30, 0});
  OpenChooser([&] {
    EXPECT_EQ(Entries(), DirectoryOrder());
    // A failed ASSERT leaves only this lambda, before Esc is sent; the safety timer then closes
    // the chooser.
    ASSERT_GE(Selection(), 0);
    EXPECT_EQ(Entries()[Selection()], "zeta");
    QTest::keyClick(Chooser(), Qt::Key_Escape);
  });
  EXPECT_EQ(StoredSkin(), "zeta") << "Esc changes nothing";
}

TEST_F(SkinChooserTest, PreSelectionIsCaseSensitiveAndAMissingFolderListsNothing) {
  CopyDefaultSkin("Night");
  // The folder is Night and the setting says night, so no entry matches and the selection is -1.
  WriteFile(SettingsPath(), "[\xC5\xE4\xD6\xC3]\r\n" + kSkinKey + "=night\r\n");
  StartClock({2026, 12, 19, 9, 30, 0});
  OpenChooser([&] {
    EXPECT_EQ(Selection(), -1);
    // With nothing selected a choice applies nothing and the chooser stays.
    OnSkinListDoubleClick();
    // A close that had been posted would take effect here, so the next check cannot pass just by
    // being early.
    platform::test_hooks::ProcessPostedEvents();
    EXPECT_TRUE(platform::test_hooks::IsWindowLoaded(forms::kSkinListWindowId));
    platform::DestroyUnit(forms::SkinListWindow);
  });
  // The stored name stays although no skin folder bears it.
  EXPECT_EQ(StoredSkin(), "night");

  // The folder goes while the clock is running, so the second opening shows that the list is read
  // afresh each time.
  fs::remove_all(Dir() / "skins");
  OpenChooser([&] {
    EXPECT_TRUE(Entries().empty());
    EXPECT_EQ(Selection(), -1);
    platform::DestroyUnit(forms::SkinListWindow);
  });
}

TEST_F(SkinChooserTest, ADoubleClickAppliesAndSavesTheSelectedSkin) {
  CopyDefaultSkin("plain");
  // Without its face picture the skin has no background to offer, so applying it must clear the
  // old one instead of leaving the blue face.
  std::filesystem::remove(SkinDir("plain") / kFaceName);
  // The file names no skin, so the clock starts with the default one and the choice has to add the
  // key.
  WriteFile(SettingsPath(), "[\xC5\xE4\xD6\xC3]\r\n\xCA\xC7\xB7\xF1\xD5\xFB\xB5\xE3\xB1\xA8\xCA\xB1=2\r\n");
  StartClock({2026, 12, 19, 9, 30, 0});
  Advance(2000);
  int secondAngle = Angle(SecondHandId);
  OpenChooser([&] {
    auto names = Entries();
    int plain = static_cast<int>(std::find(names.begin(), names.end(), "plain") - names.begin());
    // Sets the selection directly, because the handler called below is not given an entry and
    // works from the list's current selection.
    platform::WriteUnitProperty(forms::SkinList, platform::CurrentSelection, plain);
    Advance(1000);  // the clock keeps time while the chooser is open
    OnSkinListDoubleClick();
    EXPECT_TRUE(platform::test_hooks::IsWindowLoaded(forms::kSkinListWindowId)) << "closes after the handler";
  });
  EXPECT_EQ(std::string(SkinName.view()), "plain");
  EXPECT_EQ(StoredSkin(), "plain");
  EXPECT_EQ(HourlyChime, 2) << "the chime value is written back unchanged";
  EXPECT_TRUE(platform::ReadUnitProperty(forms::FaceBox, platform::BackgroundPicture).absent());
  // Two seconds before the chooser put the hand at 12 degrees and the one inside it at 18.
  // Applying a skin must neither turn the hand back nor restart its rotation.
  EXPECT_EQ(Angle(SecondHandId), (secondAngle + 6) % 360) << "the hands keep their angles";
}

TEST_F(SkinChooserTest, TheOkButtonAppliesOnlyAfterAPressOnIt) {
  CopyDefaultSkin("other");
  StartClock({2026, 12, 19, 9, 30, 0});
  OpenChooser([&] {
    auto names = Entries();
    int other = static_cast<int>(std::find(names.begin(), names.end(), "other") - names.begin());
    platform::WriteUnitProperty(forms::SkinList, platform::CurrentSelection, other);
    // Finds the animation box under this window point; the mouse events below use points of that
    // box instead.
    QWidget* box = Chooser()->childAt(130, 140);
    ASSERT_NE(box, nullptr);
    // A release that follows no press on the button applies nothing.
    OnOkButtonReleased(OkButtonId, 0);
    EXPECT_EQ(std::string(SkinName.view()), "\xC0\xB6\xC9\xAB");
    // A press and release sent through Qt let the program note by itself which object is held,
    // which the direct call above left out. The release then applies the skin and closes the
    // chooser.
    QTest::mousePress(box, Qt::LeftButton, {}, QPoint(30, 12));
    QTest::mouseRelease(box, Qt::LeftButton, {}, QPoint(30, 12));
  });
  EXPECT_EQ(std::string(SkinName.view()), "other");
  EXPECT_EQ(StoredSkin(), "other");
}

}  // namespace
}  // namespace skinclock::test
