#include "platform/qt/loaded_window.h"

#include <QCloseEvent>
#include <QApplication>
#include <QGuiApplication>
#include <cstdlib>
#include <cstring>
#include <QIcon>
#include <QKeyEvent>
#include <QPixmap>
#include <QWindow>
#include <QListWidget>
#include <QScreen>
#include <QTimer>

#include "platform/backend/unit_lookup.h"
#include "platform/backend/window_logic.h"
#include "platform/core/fatal.h"
#include "platform/core/gbk.h"
#include "platform/qt/box_widget.h"
#include "platform/qt/list_box.h"
#include "platform/qt/runtime.h"
#include "platform/qt/window_mover.h"
#include "platform/qt/x11_hints.h"

namespace platform::qt {

using form::Event;
using form::UnitType;

namespace {

Qt::WindowFlags FlagsFor(const form::WindowOptions& o) {
  Qt::WindowFlags flags = Qt::Window;
  if (o.borderStyle == form::BorderStyle::None) {
    flags |= Qt::FramelessWindowHint;
  } else if (o.borderStyle == form::BorderStyle::FixedToolWindow) {
    // A fixed tool window: small caption bar, no task-bar button.
    flags = Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (o.controlBox) flags |= Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint;
  } else {
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (o.controlBox) flags |= Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint;
    if (o.minButton) flags |= Qt::WindowMinimizeButtonHint;
    if (o.maxButton) flags |= Qt::WindowMaximizeButtonHint;
  }
  if (o.topMost) flags |= Qt::WindowStaysOnTopHint;
  return flags;
}

}  // namespace

LoadedWindow::LoadedWindow(const form::WindowDefinition& definition)
    : QWidget(nullptr, FlagsFor(definition.options)),
      definition_(definition),
      records_(definition),
      mover_(std::make_unique<WindowMover>(this)) {
  setAttribute(Qt::WA_DeleteOnClose, false);
  setWindowTitle(QString::fromStdString(GbkToUtf8(definition.options.caption)));
  setFocusPolicy(Qt::StrongFocus);
  SetOuterSize(definition.width, definition.height);
  // A tool frame shows no icon. A window without one gets the program's, or
  // the window manager's own; a clear one leaves the spot empty.
  if (definition.options.borderStyle == form::BorderStyle::FixedToolWindow) {
    QPixmap clear(16, 16);
    clear.fill(Qt::transparent);
    setWindowIcon(QIcon(clear));
  }
  BuildUnits();
  PlaceAtStart();
}

LoadedWindow::~LoadedWindow() = default;

QSize LoadedWindow::FrameExtra() const {
  // The stored size of a framed window is its outer size. Its frame and
  // caption bar take 6 x 27 pixels of a tool window and 8 x 31 of any other
  // framed window; the client area is what is left.
  if (definition_.options.borderStyle == form::BorderStyle::FixedToolWindow) return {6, 27};
  if (definition_.options.borderStyle == form::BorderStyle::None) return {0, 0};
  return {8, 31};
}

void LoadedWindow::SetOuterSize(int width, int height) {
  QSize client(std::max(1, width - FrameExtra().width()), std::max(1, height - FrameExtra().height()));
  if (definition_.options.borderStyle == form::BorderStyle::FixedToolWindow)
    setFixedSize(client);
  else
    resize(client);
}


void LoadedWindow::ShowFirstTime() {
  // Each widget shown tells accessibility so, and the first such message
  // starts Qt's accessibility bridge: a session-bus connection that takes
  // several milliseconds. Children shown along with their window send it
  // before the window is mapped; shown right after it, they let the map go
  // out first. Nothing is painted in between.
  std::vector<QWidget*> children;
  for (QObject* o : this->children()) {
    auto* w = qobject_cast<QWidget*>(o);
    if (w && !w->isWindow() && !w->isHidden()) children.push_back(w);
  }
  for (QWidget* w : children) w->hide();
  if (definition_.options.borderStyle == form::BorderStyle::FixedToolWindow) {
    // What the window manager reads when it maps the window is set on the
    // native window before the map: it stands over its owner, so a click on
    // the owner brings it up and the owner's minimising takes it along.
    winId();
    if (owner_ && windowHandle() && owner_->windowHandle()) windowHandle()->setTransientParent(owner_->windowHandle());
    DescribeToolFrame(this);
  }
  show();
  for (QWidget* w : children) w->show();
  if (definition_.options.caption.empty()) ClearNetWmName(this);
  activateWindow();
}

void LoadedWindow::PlaceAtStart() {
  QScreen* screen = QGuiApplication::primaryScreen();
  QRect s = screen ? screen->geometry() : QRect(0, 0, 0, 0);
  QSize outer = size() + FrameExtra();
  backend::Point at =
      backend::StartPlacement(definition_, s.left(), s.top(), s.width(), s.height(), outer.width(), outer.height());
  move(at.x, at.y);
}

void LoadedWindow::BuildUnits() {
  for (const form::UnitDefinition& unit : definition_.units) {
    switch (unit.type) {
      case UnitType::AnimationBox:
        boxes_[unit.id] = new BoxWidget(this, unit);
        break;
      case UnitType::ListBox:
        lists_[unit.id] = CreateListBox(this, unit);
        break;
      case UnitType::MenuItem:
      case UnitType::AnimationObject:
        break;  // records (records_), no widgets
    }
  }
}

BoxWidget& LoadedWindow::Box(int unitId) { return *backend::UnitOrFatal(boxes_, unitId); }

QListWidget& LoadedWindow::List(int unitId) { return *backend::UnitOrFatal(lists_, unitId); }

MenuItemState& LoadedWindow::MenuItem(int unitId) { return records_.MenuItem(unitId); }

const form::UnitDefinition& LoadedWindow::ObjectTemplate(int unitId) { return records_.ObjectTemplate(unitId); }

std::vector<MenuItemState*> LoadedWindow::ItemsOf(int menuId) { return records_.ItemsOf(definition_, menuId); }

void LoadedWindow::DispatchEvent(int unitId, Event event, int a, int b) {
  // A window that has gone raises nothing, though Qt may still deliver it
  // an event (a leave, say) before it is deleted.
  if (destroyed_) return;
  backend::RaiseBoundEvent(definition_, unitId, event, a, b);
}

void LoadedWindow::RequestClose() {
  if (closeRequested_) return;
  closeRequested_ = true;
  QPointer<LoadedWindow> self(this);
  QTimer::singleShot(0, [self] {
    if (self) self->Destroy();
  });
}

void LoadedWindow::Destroy() {
  if (destroyed_) return;
  destroyed_ = true;
  for (auto& [id, box] : boxes_) box->Stop();
  hide();
  if (modalLoop_) modalLoop_->quit();
  Runtime::Get().Forget(this);
  deleteLater();
}

void LoadedWindow::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // A modal window minimised by the window manager on its own (a key
  // binding, a pager) would leave the windows it disables with nothing to
  // bring it back: it is shown again at once. Minimised along with its
  // owner, it comes back with the owner.
  if (event->type() != QEvent::WindowStateChange || !modalLoop_ || !isMinimized()) return;
  if (owner_ && owner_->isMinimized()) return;
  QPointer<LoadedWindow> self(this);
  QTimer::singleShot(0, this, [self] {
    if (!self || self->destroyed_) return;
    self->setWindowState(self->windowState() & ~Qt::WindowMinimized);
    self->show();
    self->raise();
    self->activateWindow();
  });
}

void LoadedWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && definition_.options.escCloses) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

void LoadedWindow::closeEvent(QCloseEvent* event) {
  // No handler can refuse the close.
  event->accept();
  Destroy();
}

void LoadedWindow::mousePressEvent(QMouseEvent* event) {
  if (DragAnywhere() && mover_->Press(event)) return;
  QWidget::mousePressEvent(event);
}

void LoadedWindow::mouseMoveEvent(QMouseEvent* event) {
  if (mover_->Move(event)) return;
  QWidget::mouseMoveEvent(event);
}

void LoadedWindow::mouseReleaseEvent(QMouseEvent* event) {
  if (mover_->Release(event)) return;
  QWidget::mouseReleaseEvent(event);
}

}  // namespace platform::qt
