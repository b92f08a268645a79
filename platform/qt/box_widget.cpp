/*
 * Joins a Qt widget to the box driver in both directions. Mouse events go in to the driver, once
 * the window's mover has declined a press, move or release; the driver answers through
 * RaiseBoxEvent, InvalidateArea and ArmTimer. An invalidated area comes back later as a paint
 * event that draws the engine's composed pixels, and the timer's timeout runs the next pass.
 */
#include "platform/qt/box_widget.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <algorithm>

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
  // Red goes in the low byte, the reverse of Qt's order: red 0x12, green 0x34, blue 0x56 gives
  // 0x00563412.
  return (static_cast<anim::Colour>(c.blue()) << 16) | (c.green() << 8) | c.red();
}

std::optional<anim::Button> BoxButton(Qt::MouseButton button) {
  if (button == Qt::LeftButton) return anim::Button::Left;
  if (button == Qt::RightButton) return anim::Button::Right;
  return std::nullopt;
}

}  // namespace

BoxWidget::BoxWidget(LoadedWindow* window, const form::UnitDefinition& unit)
    : QWidget(window), window_(window), unitId_(unit.id), driver_(unit, ButtonFaceColour(), *this) {
  setGeometry(unit.left, unit.top, unit.width, unit.height);
  // paintEvent covers the whole exposed region itself, so Qt need not erase it first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
  // Without tracking, Qt sends moves only while a button is held, and the box would miss plain
  // hovering.
  setMouseTracking(true);
  setVisible(unit.box.visible);
  if (unit.tabStop) setFocusPolicy(Qt::TabFocus);
  // Each timeout fires once; another pass needs ArmTimer to start the timer again.
  timer_.setSingleShot(true);
  timer_.setTimerType(Qt::PreciseTimer);
  QObject::connect(&timer_, &QTimer::timeout, [this] { RunTimerPass(); });
  LiveBoxes().push_back(this);
}

BoxWidget::~BoxWidget() {
  auto& boxes = LiveBoxes();
  boxes.erase(std::remove(boxes.begin(), boxes.end(), this), boxes.end());
}

const std::vector<BoxWidget*>& BoxWidget::All() { return LiveBoxes(); }

// The last argument is true because this road is for a pointer whose button is already held.
void BoxWidget::ForeignMove(QPoint at) { driver_.PointerMoved(at.x(), at.y(), true); }

void BoxWidget::ForeignLeave() { driver_.PointerLeft(); }

void BoxWidget::ForeignRelease(Qt::MouseButton button, QPoint at) {
  if (auto b = BoxButton(button)) driver_.ButtonReleased(*b, at.x(), at.y());
}

void BoxWidget::paintEvent(QPaintEvent* event) {
  anim::AnimationBox& box = driver_.Engine();
  // The image wraps the engine's buffer without copying it, so the buffer must stay in place until
  // painting ends.
  QImage image(reinterpret_cast<const uchar*>(box.Pixels()), box.width(), box.height(), box.width() * 4,
               QImage::Format_RGB32);
  QPainter painter(this);
  for (const QRect& r : event->region()) {
    // QRect's right and bottom are inclusive, hence the + 1: left 10 and width 5 give right() 14
    // and an edge of 15.
    backend::ForEachPaintStrip(anim::Rect{r.left(), r.top(), r.right() + 1, r.bottom() + 1},
                               [&](const anim::Rect& strip) {
                                 painter.drawImage(QPoint(strip.left, strip.top), image,
                                                   QRect(strip.left, strip.top, strip.width(), strip.height()));
                               });
  }
}

void BoxWidget::mousePressEvent(QMouseEvent* event) {
  if (driver_.Stopped()) return;
  // A press the mover takes starts no click in the box.
  if (window_->DragAnywhere() && window_->Mover().Press(event)) return;
  QPoint p = event->position().toPoint();
  if (auto b = BoxButton(event->button())) driver_.ButtonPressed(*b, p.x(), p.y());
}

void BoxWidget::mouseMoveEvent(QMouseEvent* event) {
  if (driver_.Stopped()) return;
  if (window_->Mover().Move(event)) return;
  // While a button is held Qt keeps sending moves here even outside; outside
  // the box the pointer is over nothing of it.
  QPoint p = event->position().toPoint();
  driver_.PointerMoved(p.x(), p.y(), (event->buttons() & Qt::LeftButton) != 0);
}

void BoxWidget::mouseReleaseEvent(QMouseEvent* event) {
  if (driver_.Stopped()) return;
  if (window_->Mover().Release(event)) return;
  QPoint p = event->position().toPoint();
  if (auto b = BoxButton(event->button())) driver_.ButtonReleased(*b, p.x(), p.y());
}

void BoxWidget::leaveEvent(QEvent*) { driver_.PointerLeft(); }

void BoxWidget::RaiseBoxEvent(form::Event event, int a, int b) { window_->DispatchEvent(unitId_, event, a, b); }

void BoxWidget::InvalidateArea(const anim::Rect& area) {
  update(QRect(area.left, area.top, area.width(), area.height()));
}

void BoxWidget::ArmTimer(std::optional<std::int64_t> waitMs) {
  // No wait means nothing is due, so a timer still running from before must not fire.
  if (!waitMs) {
    timer_.stop();
    return;
  }
  timer_.start(static_cast<int>(*waitMs));
}

}  // namespace platform::qt
