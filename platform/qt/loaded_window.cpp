#include "platform/qt/loaded_window.h"

#include <xcb/xcb.h>

#include <QCloseEvent>
#include <QApplication>
#include <QGuiApplication>
#include <cstdlib>
#include <cstring>
#include <QKeyEvent>
#include <QListWidget>
#include <QScreen>
#include <QTimer>

#include "platform/backend/window_logic.h"
#include "platform/core/fatal.h"
#include "platform/core/gbk.h"
#include "platform/qt/box_widget.h"
#include "platform/qt/list_box.h"
#include "platform/qt/runtime.h"
#include "platform/qt/window_mover.h"

namespace platform::qt {

using form::Event;
using form::UnitType;

namespace {

Qt::WindowFlags FlagsFor(const form::WindowOptions& o) {
  Qt::WindowFlags flags = Qt::Window;
  if (o.borderStyle == 0) {
    flags |= Qt::FramelessWindowHint;
  } else if (o.borderStyle == 4) {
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
      mover_(std::make_unique<WindowMover>(this)) {
  setAttribute(Qt::WA_DeleteOnClose, false);
  setWindowTitle(QString::fromStdString(GbkToUtf8(definition.options.caption)));
  setFocusPolicy(Qt::StrongFocus);
  SetOuterSize(definition.width, definition.height);
  BuildUnits();
  PlaceAtStart();
}

LoadedWindow::~LoadedWindow() = default;

QSize LoadedWindow::FrameExtra() const {
  // The stored size of a framed window is its outer size: frame and caption
  // bar as the original system drew them for a tool window.
  if (definition_.options.borderStyle == 4) return {6, 27};
  if (definition_.options.borderStyle == 0) return {0, 0};
  return {8, 31};
}

void LoadedWindow::SetOuterSize(int width, int height) {
  QSize client(std::max(1, width - FrameExtra().width()), std::max(1, height - FrameExtra().height()));
  if (definition_.options.borderStyle == 4)
    setFixedSize(client);
  else
    resize(client);
}

namespace {

// An empty caption must give an empty task-bar text, but Qt's xcb plugin
// puts the application's name into _NET_WM_NAME for a window without a title.
void ClearNetWmName(QWidget* window) {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
  auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  if (!x11 || !x11->connection()) return;
  xcb_connection_t* c = x11->connection();
  auto atom = [c](const char* name) {
    xcb_intern_atom_reply_t* r =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(strlen(name)), name), nullptr);
    xcb_atom_t a = r ? r->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    free(r);
    return a;
  };
  xcb_atom_t netWmName = atom("_NET_WM_NAME");
  xcb_atom_t utf8 = atom("UTF8_STRING");
  if (netWmName == XCB_ATOM_NONE || utf8 == XCB_ATOM_NONE) return;
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window->winId()), netWmName, utf8, 8, 0,
                      "");
  xcb_flush(c);
}

}  // namespace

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
        menuItems_[unit.id] = MenuItemState{&unit, unit.menuChecked};
        break;
      case UnitType::AnimationObject:
        // Only a template: never shown.
        templates_[unit.id] = &unit;
        break;
    }
  }
}

BoxWidget& LoadedWindow::Box(int unitId) {
  auto it = boxes_.find(unitId);
  if (it == boxes_.end()) FatalError(kUnitWindowNotLoaded);
  return *it->second;
}

QListWidget& LoadedWindow::List(int unitId) {
  auto it = lists_.find(unitId);
  if (it == lists_.end()) FatalError(kUnitWindowNotLoaded);
  return *it->second;
}

MenuItemState& LoadedWindow::MenuItem(int unitId) {
  auto it = menuItems_.find(unitId);
  if (it == menuItems_.end()) FatalError(kUnitWindowNotLoaded);
  return it->second;
}

const form::UnitDefinition& LoadedWindow::ObjectTemplate(int unitId) {
  auto it = templates_.find(unitId);
  if (it == templates_.end()) FatalError(kUnitWindowNotLoaded);
  return *it->second;
}

std::vector<MenuItemState*> LoadedWindow::ItemsOf(int menuId) {
  std::vector<MenuItemState*> items;
  for (const form::UnitDefinition* unit : backend::MenuItemsOf(definition_, menuId))
    items.push_back(&menuItems_[unit->id]);
  return items;
}

void LoadedWindow::Raise(int unitId, Event event, int a, int b) {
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
