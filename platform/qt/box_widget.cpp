#include "platform/qt/box_widget.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <algorithm>

#include "platform/core/time_source.h"
#include "platform/qt/loaded_window.h"
#include "platform/qt/window_mover.h"

namespace platform::qt {
namespace {

std::vector<BoxWidget*>& LiveBoxes() {
  static std::vector<BoxWidget*> boxes;
  return boxes;
}

// The system's button-face colour as 0x00BBGGRR.
anim::Colour ButtonFaceColour() {
  QColor c = QApplication::palette().color(QPalette::Button);
  return (static_cast<anim::Colour>(c.blue()) << 16) | (c.green() << 8) | c.red();
}

std::int64_t BoxNow() { return CurrentTimeSource().BoxMilliseconds(); }

// Painting a large area in one call wakes Qt's drawing thread pool; strips
// of this many rows stay on the GUI thread.
constexpr int kStripRows = 32;

}  // namespace

BoxWidget::BoxWidget(LoadedWindow* window, const form::UnitDefinition& unit)
    : QWidget(window), window_(window), unitId_(unit.id) {
  box_ = std::make_unique<anim::AnimationBox>(unit.width, unit.height,
                                              unit.box.backColor.value_or(ButtonFaceColour()),
                                              unit.box.picDrawMode, this);
  setGeometry(unit.left, unit.top, unit.width, unit.height);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
  setMouseTracking(true);
  setVisible(unit.box.visible);
  if (unit.tabStop) setFocusPolicy(Qt::TabFocus);
  timer_.setSingleShot(true);
  timer_.setTimerType(Qt::PreciseTimer);
  QObject::connect(&timer_, &QTimer::timeout, [this] { RunTimerPass(); });
  LiveBoxes().push_back(this);
  if (!unit.box.picture.empty()) box_->SetBackgroundPicture(unit.box.picture);
}

BoxWidget::~BoxWidget() {
  auto& boxes = LiveBoxes();
  boxes.erase(std::remove(boxes.begin(), boxes.end(), this), boxes.end());
}

const std::vector<BoxWidget*>& BoxWidget::All() { return LiveBoxes(); }

std::optional<std::int64_t> BoxWidget::NextDue() const {
  if (stopped_) return std::nullopt;
  return box_->NextDueMs();
}

void BoxWidget::Stop() {
  stopped_ = true;
  timer_.stop();
}

void BoxWidget::Rearm() {
  std::optional<std::int64_t> due = NextDue();
  // Under a manual time source the tests run the passes themselves.
  if (!due || CurrentTimeSource().IsManual()) {
    timer_.stop();
    return;
  }
  std::int64_t wait = std::max<std::int64_t>(0, *due - BoxNow());
  timer_.start(static_cast<int>(std::min<std::int64_t>(wait, 24LL * 3600 * 1000)));
}

void BoxWidget::RunTimerPass() {
  if (stopped_) return;
  box_->TimerPass(BoxNow());
  Rearm();
}

void BoxWidget::ForeignMove(QPoint at) {
  if (stopped_) return;
  pointerInside_ = true;
  box_->MouseMove(at.x(), at.y());
  Rearm();
}

void BoxWidget::ForeignLeave() {
  if (stopped_ || !pointerInside_) return;
  pointerInside_ = false;
  box_->PointerLeft();
  Rearm();
}

void BoxWidget::ForeignRelease(Qt::MouseButton button, QPoint at) {
  if (stopped_ || (button != Qt::LeftButton && button != Qt::RightButton)) return;
  box_->MouseRelease(button == Qt::RightButton ? anim::Button::Right : anim::Button::Left, at.x(), at.y());
  Rearm();
}

void BoxWidget::paintEvent(QPaintEvent* event) {
  QImage image(reinterpret_cast<const uchar*>(box_->Pixels()), box_->width(), box_->height(),
               box_->width() * 4, QImage::Format_RGB32);
  QPainter painter(this);
  for (const QRect& r : event->region()) {
    for (int top = r.top(); top <= r.bottom(); top += kStripRows) {
      QRect strip(r.left(), top, r.width(), std::min(kStripRows, r.bottom() - top + 1));
      painter.drawImage(strip.topLeft(), image, strip);
    }
  }
}

void BoxWidget::mousePressEvent(QMouseEvent* event) {
  if (stopped_) return;
  if (window_->DragAnywhere() && window_->Mover().Press(event)) return;
  auto button = event->button() == Qt::RightButton ? anim::Button::Right : anim::Button::Left;
  if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton) return;
  QPoint p = event->position().toPoint();
  box_->MousePress(button, p.x(), p.y());
  Rearm();
}

void BoxWidget::mouseMoveEvent(QMouseEvent* event) {
  if (stopped_) return;
  if (window_->Mover().Move(event)) return;
  QPoint p = event->position().toPoint();
  // While a button is held Qt keeps sending moves here even outside; outside
  // the box the pointer is over nothing of it.
  if (!rect().contains(p)) {
    if (pointerInside_) box_->PointerLeft();
    pointerInside_ = false;
    return;
  }
  pointerInside_ = true;
  box_->MouseMove(p.x(), p.y());
  Rearm();
}

void BoxWidget::mouseReleaseEvent(QMouseEvent* event) {
  if (stopped_) return;
  if (window_->Mover().Release(event)) return;
  if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton) return;
  QPoint p = event->position().toPoint();
  // The box does not capture the mouse: a release outside raises nothing,
  // but the button is up again.
  if (!rect().contains(p)) {
    if (event->button() == Qt::LeftButton) box_->ForgetLeftPress();
    return;
  }
  auto button = event->button() == Qt::RightButton ? anim::Button::Right : anim::Button::Left;
  box_->MouseRelease(button, p.x(), p.y());
  Rearm();
}

void BoxWidget::leaveEvent(QEvent*) {
  if (stopped_) return;
  pointerInside_ = false;
  box_->PointerLeft();
  Rearm();
}

void BoxWidget::OnRotateStopped(anim::ObjectId id) { window_->DispatchEvent(unitId_, form::Event::RotateStopped, id); }
void BoxWidget::OnLeftDown(anim::ObjectId id) { window_->DispatchEvent(unitId_, form::Event::ObjectLeftDown, id); }
void BoxWidget::OnLeftUp(anim::ObjectId id, std::int32_t pressed) {
  window_->DispatchEvent(unitId_, form::Event::ObjectLeftUp, id, pressed);
}
void BoxWidget::OnRightUp(anim::ObjectId id) { window_->DispatchEvent(unitId_, form::Event::ObjectRightUp, id); }
void BoxWidget::OnEnter(anim::ObjectId id, std::int32_t pressed) {
  window_->DispatchEvent(unitId_, form::Event::EnterObject, id, pressed);
}
void BoxWidget::OnLeave(anim::ObjectId id, std::int32_t pressed) {
  window_->DispatchEvent(unitId_, form::Event::LeaveObject, id, pressed);
}

void BoxWidget::OnInvalidate(const anim::Rect& area) {
  if (!area.empty()) update(QRect(area.left, area.top, area.width(), area.height()));
}

}  // namespace platform::qt
