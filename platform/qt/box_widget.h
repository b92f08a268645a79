// The Qt unit of an animation box: shows the composed image, feeds the
// mouse to the engine and arms one precise timer for the engine's next due
// time.
#pragma once
#include <QTimer>
#include <QWidget>
#include <optional>

#include "platform/anim/animation_box.h"
#include "platform/window_definition.h"

namespace platform::qt {

class LoadedWindow;

class BoxWidget : public QWidget, public anim::BoxListener {
 public:
  BoxWidget(LoadedWindow* window, const form::UnitDefinition& unit);
  ~BoxWidget() override;

  anim::AnimationBox& Engine() { return *box_; }
  // Re-arms the timer after anything that may change the next due time.
  void Rearm();
  // Runs the timer pass now (the timer's own road, and the tests').
  void RunTimerPass();
  std::optional<std::int64_t> NextDue() const;
  // The window is going: no more timer passes or events from this box.
  void Stop();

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

  // BoxListener
  void OnRotateStopped(anim::ObjectId id) override;
  void OnLeftDown(anim::ObjectId id) override;
  void OnLeftUp(anim::ObjectId id, std::int32_t pressed) override;
  void OnRightUp(anim::ObjectId id) override;
  void OnEnter(anim::ObjectId id, std::int32_t pressed) override;
  void OnLeave(anim::ObjectId id, std::int32_t pressed) override;
  void OnInvalidate(const anim::Rect& area) override;

 private:
  LoadedWindow* window_;
  int unitId_;
  std::unique_ptr<anim::AnimationBox> box_;
  QTimer timer_;
  bool pointerInside_ = false;
  bool stopped_ = false;
};

}  // namespace platform::qt
