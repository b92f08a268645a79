/*
 * Each hook looks up the shared Runtime or the live boxes on every call and keeps no state of its
 * own. AdvanceBoxTime replays box timers in due order against a manual clock, and delivers posted
 * events after each pass.
 */
#include "platform/qt/test_hooks.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <optional>

#include "platform/qt/box_widget.h"
#include "platform/qt/loaded_window.h"
#include "platform/qt/runtime.h"

namespace platform::test_hooks {

void SetProgramDirectory(const std::string& utf8Path) { qt::Runtime::Get().OverrideProgramDir(utf8Path); }

anim::AnimationBox& BoxEngine(UnitRef box) {
  return qt::Runtime::Get().WindowOf(box).Box(box.unit).Engine();
}

bool IsWindowLoaded(int windowId) { return qt::Runtime::Get().Window(windowId) != nullptr; }

QWidget* WindowWidget(int windowId) { return qt::Runtime::Get().Window(windowId); }

void ProcessPostedEvents() {
  QCoreApplication::sendPostedEvents();
  // Windows that went are deleted now, as the event loop would.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void AdvanceBoxTime(ManualTimeSource& source, std::int64_t ms) {
  const std::int64_t target = source.BoxMilliseconds() + ms;
  // Bounded: a box whose due time never moves on must not hang a test.
  for (long passes = 0; passes < 50'000'000; ++passes) {
    // Chosen afresh each round, because a pass or the events after it can change due times and
    // delete windows.
    qt::BoxWidget* next = nullptr;
    std::optional<std::int64_t> due;
    for (qt::BoxWidget* box : qt::BoxWidget::All()) {
      auto d = box->NextDue();
      if (d && (!due || *d < *due)) {
        due = d;
        next = box;
      }
    }
    if (!next || *due > target) break;
    // An overdue box runs at the present time, so the clock never steps back. From 1000 with ms
    // 500, a pass due at 1200 runs at 1200, one due at 1700 waits, and the clock ends at 1500.
    if (*due > source.BoxMilliseconds()) source.SetBoxMilliseconds(*due);
    next->RunTimerPass();
    ProcessPostedEvents();
  }
  source.SetBoxMilliseconds(target);
  ProcessPostedEvents();
}

}  // namespace platform::test_hooks
