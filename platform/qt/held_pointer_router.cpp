/*
 * An event filter that takes mouse moves made with a button held, and button releases, looks up
 * the box at their screen position and calls that box directly. It returns false on every path, so
 * Qt's normal delivery goes on beside it. foreign_ carries the box last reached from one event to
 * the next, which is how that box learns that the pointer has gone off it.
 */
#include "platform/qt/held_pointer_router.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include "platform/qt/box_widget.h"

namespace platform::qt {
namespace {

BoxWidget* BoxOf(QWidget* w) {
  for (; w; w = w->parentWidget())
    if (auto* box = dynamic_cast<BoxWidget*>(w)) return box;
  return nullptr;
}

}  // namespace

bool HeldPointerRouter::eventFilter(QObject* watched, QEvent* event) {
  const bool move = event->type() == QEvent::MouseMove;
  if (!move && event->type() != QEvent::MouseButtonRelease) return false;
  auto* receiver = qobject_cast<QWidget*>(watched);
  if (!receiver) return false;
  auto* mouse = static_cast<QMouseEvent*>(event);
  // Without a held button every move reaches the widget under the pointer.
  if (move && mouse->buttons() == Qt::NoButton) return false;
  const QPoint global = mouse->globalPosition().toPoint();
  if (mouse->timestamp() == lastTimestamp_ && event->type() == lastType_ && global == lastGlobal_) return false;
  lastTimestamp_ = mouse->timestamp();
  lastType_ = event->type();
  lastGlobal_ = global;

  BoxWidget* own = BoxOf(receiver);
  BoxWidget* under = BoxOf(QApplication::widgetAt(global));
  if (under == own || (under && under->window() != receiver->window())) under = nullptr;
  // foreign_ is a QPointer, so a box deleted since the last event reads as null and is skipped
  // here.
  if (foreign_ && foreign_ != under) foreign_->ForeignLeave();
  foreign_ = under;
  if (!under) return false;
  const QPoint local = under->mapFromGlobal(global);
  if (move) {
    under->ForeignMove(local);
  } else {
    foreign_ = nullptr;  // the button is up: the box hears the pointer itself again
    under->ForeignRelease(mouse->button(), local);
  }
  return false;
}

}  // namespace platform::qt
