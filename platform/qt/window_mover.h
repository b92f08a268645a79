// Moving a window with the left button held: the window manager's own move
// where there is one, a move by hand otherwise (a bare X server).
#pragma once
#include <QPoint>

class QWidget;
class QMouseEvent;

namespace platform::qt {

class WindowMover {
 public:
  explicit WindowMover(QWidget* window) : window_(window) {}

  // A left press: starts the move. Returns true when the press was taken.
  bool Press(QMouseEvent* event);
  // Returns true while the move takes the mouse's events.
  bool Move(QMouseEvent* event);
  bool Release(QMouseEvent* event);
  bool Active() const { return byHand_ || bySystem_; }

 private:
  QWidget* window_;
  bool byHand_ = false;
  bool bySystem_ = false;
  QPoint pressGlobal_;
  QPoint windowAtPress_;
};

}  // namespace platform::qt
