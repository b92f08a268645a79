// While a mouse button is held, Qt sends every move and the release to the
// widget where the press began. An animation box must still see the pointer
// come onto it and the release over it when the press began elsewhere in its
// window (on the bare window, in the list): this filter passes them on.
#pragma once
#include <QObject>
#include <QPoint>
#include <QPointer>

namespace platform::qt {

class BoxWidget;

class HeldPointerRouter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPointer<BoxWidget> foreign_;  // the box the held pointer is over, not its own
  // An event the filter has seen, so that one propagated to a parent
  // widget is not passed on twice.
  quint64 lastTimestamp_ = 0;
  int lastType_ = 0;
  QPoint lastGlobal_;
};

}  // namespace platform::qt
