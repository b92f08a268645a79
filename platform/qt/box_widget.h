// The Qt unit of an animation box: shows the composed image, feeds the
// mouse to the box and keeps its one timer (backend::BoxDriver holds what
// every backend does with a box).
#pragma once
#include <QTimer>
#include <QWidget>
#include <optional>

#include "platform/backend/box_driver.h"
#include "platform/window_definition.h"

namespace platform::qt {

class LoadedWindow;

class BoxWidget : public QWidget, public backend::BoxHost {
 public:
  BoxWidget(LoadedWindow* window, const form::UnitDefinition& unit);
  ~BoxWidget() override;

  anim::AnimationBox& Engine() { return driver_.Engine(); }
  // Re-arms the timer after anything that may change the next due time.
  void Rearm() { driver_.Rearm(); }
  // Runs the timer pass now (the timer's own road, and the tests').
  void RunTimerPass() { driver_.RunTimerPass(); }
  std::optional<std::int64_t> NextDue() const { return driver_.NextDue(); }
  // The window is going: no more timer passes or events from this box.
  void Stop() { driver_.Stop(); }

  // Every live box, for the tests' manual time.
  static const std::vector<BoxWidget*>& All();

  // The pointer while a button held since a press elsewhere (on another
  // unit of the window) keeps the mouse: Qt sends those events to where the
  // press began, but the box must still see the pointer come and go and the
  // release over it. Positions are the box's own.
  void ForeignMove(QPoint at);
  void ForeignLeave();
  void ForeignRelease(Qt::MouseButton button, QPoint at);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  // BoxHost
  void RaiseBoxEvent(form::Event event, int a, int b) override;
  void InvalidateArea(const anim::Rect& area) override;
  void ArmTimer(std::optional<std::int64_t> waitMs) override;

  LoadedWindow* window_;
  int unitId_;
  QTimer timer_;
  backend::BoxDriver driver_;
};

}  // namespace platform::qt
