#include "platform/qt/window_mover.h"

#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace platform::qt {

bool WindowMover::Press(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return false;
  QWindow* handle = window_->windowHandle();
  // Under a window manager the system moves the window itself; it still
  // sends the release afterwards, which belongs to the move.
  if (handle && handle->startSystemMove()) {
    bySystem_ = true;
    return true;
  }
  byHand_ = true;
  pressGlobal_ = event->globalPosition().toPoint();
  windowAtPress_ = window_->pos();
  return true;
}

bool WindowMover::Move(QMouseEvent* event) {
  // A system move whose release went to the window manager ends here.
  if (!(event->buttons() & Qt::LeftButton)) byHand_ = bySystem_ = false;
  if (bySystem_) return true;
  if (!byHand_) return false;
  QPoint delta = event->globalPosition().toPoint() - pressGlobal_;
  window_->move(windowAtPress_ + delta);
  return true;
}

bool WindowMover::Release(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !Active()) return false;
  byHand_ = bySystem_ = false;
  return true;
}

}  // namespace platform::qt
