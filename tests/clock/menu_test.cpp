// The popup menu on the face and its chime switch.
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include "tests/clock/clock_fixture.h"

namespace skinclock::test {
namespace {

const std::string kChimeKey(clocktest::kChimeKey);

// Drives the menu through real Qt mouse and key events, and also by calling its handler directly.
class MenuTest : public ClockTest {
 protected:
  std::string StoredChime() { return StoredSetting(kChimeKey); }
  // Reads the tick from the menu item, not from HourlyChime, so a test can catch the two drifting
  // apart.
  int Tick() { return platform::ReadUnitProperty(forms::HourlyChimeItem, platform::Checked); }

  // Right-clicks the face at box point p; `inside` runs while the popup is open.
  void RightClickFace(QPoint p, std::function<void(QMenu*)> inside) {
    // The same p serves as window point and box point, which fits only while the box starts at the
    // window's top left corner.
    QWidget* window = platform::test_hooks::WindowWidget(forms::kMainWindowId);
    QWidget* box = window->childAt(p);
    ASSERT_NE(box, nullptr);
    // The menu is placed from the pointer's position, so the pointer has to be there before the
    // click is sent.
    QCursor::setPos(window->mapToGlobal(p));
    bool ran = false;
    // Queued before the click because the open popup keeps mouseClick from returning; the timer
    // fires inside the popup's own event loop.
    QTimer::singleShot(0, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      ran = true;
      if (!menu) return;
      inside(menu);
      // An `inside` that chose nothing leaves the popup open, and the click would then not return.
      if (menu->isVisible()) menu->close();
    });
    QTest::mouseClick(box, Qt::RightButton, {}, p);
    EXPECT_TRUE(ran);
    platform::test_hooks::ProcessPostedEvents();
  }
};

TEST_F(MenuTest, TogglingTheChimeFlipsTheTickAndSavesBothKeys) {
  WriteFile(SettingsPath(), "[\xC5\xE4\xD6\xC3]\r\n" + kChimeKey + "=-3\r\n");
  StartClock({2026, 12, 19, 9, 30, 0});
  EXPECT_EQ(Tick(), 1);
  EXPECT_EQ(HourlyChime, -3);
  // Each row is the state after one more toggle. The stored -3 counts as ticked, so the first
  // toggle gives 0 and the second gives 1, not -3 again.
  const std::pair<int, std::string> expected[] = {{0, "0"}, {1, "1"}, {0, "0"}};
  for (const auto& [tick, stored] : expected) {
    OnMenuHourlyChime();
    EXPECT_EQ(Tick(), tick);
    EXPECT_EQ(HourlyChime, tick);
    EXPECT_EQ(StoredChime(), stored);
  }
}

TEST_F(MenuTest, RightClickOpensTheMenuAtThePointerAndZTogglesTheChime) {
  StartClock({2026, 12, 19, 9, 30, 0});
  for (QPoint p : {QPoint(40, 150), QPoint(152, 100)}) {  // bare face, then on the second hand
    SCOPED_TRACE(p.x());
    RightClickFace(p, [&](QMenu* menu) {
      QStringList captions;
      for (QAction* a : menu->actions()) captions << (a->isSeparator() ? "-" : a->text());
      EXPECT_EQ(captions, (QStringList{QString::fromUtf8("设置皮肤(&S)"), QString::fromUtf8("整点报时(&Z)"), "-",
                                       QString::fromUtf8("退出(&X)")}));
      EXPECT_EQ(menu->pos(), QCursor::pos() + QPoint(3, 3));
    });
  }
  EXPECT_FALSE(fs::exists(SettingsPath())) << "closing without a choice writes nothing";

  // Z is the mnemonic in 整点报时(&Z), so the key alone picks that entry.
  RightClickFace(QPoint(40, 150), [](QMenu* menu) { QTest::keyClick(menu, Qt::Key_Z); });
  EXPECT_EQ(Tick(), 1);
  EXPECT_EQ(StoredChime(), "1");

  RightClickFace(QPoint(40, 150), [](QMenu* menu) {
    EXPECT_TRUE(menu->actions()[1]->isChecked()) << "the tick shows in the next popup";
    QTest::keyClick(menu, Qt::Key_Escape);
  });
  EXPECT_EQ(StoredChime(), "1");
}

TEST_F(MenuTest, TheSecondHandKeepsSteppingWhileTheMenuIsOpen) {
  StartClock({2026, 12, 19, 9, 30, 0});
  // Three seconds make three steps of 6 degrees, hence 18.
  RightClickFace(QPoint(40, 150), [&](QMenu*) { Advance(3000); });
  EXPECT_EQ(Angle(SecondHandId), 18);
}

}  // namespace
}  // namespace skinclock::test
