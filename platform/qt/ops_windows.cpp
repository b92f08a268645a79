// Life cycle, windows and unit properties.
#include <QApplication>
#include <QEventLoop>
#include <QListWidget>
#include <QRegion>

#include "platform/backend/face_shape.h"
#include "platform/backend/window_logic.h"
#include "platform/backend/window_ops.h"
#include "platform/core/fatal.h"
#include "platform/platform.h"
#include "platform/qt/box_widget.h"
#include "platform/qt/loaded_window.h"
#include "platform/qt/runtime.h"

namespace platform {

using qt::LoadedWindow;
using qt::Runtime;

void InitRuntime() { Runtime::Get().Init(); }

void LoadStartWindow(int windowId) {
  LoadedWindow* window = Runtime::Get().Load(windowId);
  // Load gives null for an unknown id and also when Init made no application, so an unreachable
  // display ends the program here.
  if (!window) FatalError(qt::kStartWindowFailed);
  window->DispatchEvent(0, form::Event::Created);
  // The pointer is only compared, not followed: Destroy() takes the window out of the runtime at
  // once, so after a close the lookup no longer finds it.
  if (Runtime::Get().Window(windowId) != window) return;  // closed by its own handler
  window->ShowFirstTime();
}

void RunMessageLoop() { Runtime::Get().RunLoop(); }

// An omitted argument keeps its present value. Unit 0 is the window itself. Other ids are looked
// up in the definition before Box() or List() is called, because those are fatal for an id of
// another type; a menu item or an object template therefore falls through to a null widget and is
// ignored.
void MoveUnit(UnitRef unit, std::optional<int> left, std::optional<int> top,
              std::optional<int> width, std::optional<int> height) {
  LoadedWindow& window = Runtime::Get().WindowOf(unit);
  if (unit.unit == 0) {
    QPoint pos = window.pos();
    window.move(left.value_or(pos.x()), top.value_or(pos.y()));
    // The stored size is the outer size; without a frame that is the client.
    if (width || height) {
      QSize outer = window.frameGeometry().size();
      // SetOuterSize takes the frame off again: 308 x 331 on a framed window that is no tool
      // window leaves a client area of 300 x 300.
      window.SetOuterSize(width.value_or(outer.width()), height.value_or(outer.height()));
    }
    return;
  }
  QWidget* w = nullptr;
  for (const auto& u : window.definition().units) {
    if (u.id != unit.unit) continue;
    if (u.type == form::UnitType::AnimationBox) w = &window.Box(u.id);
    if (u.type == form::UnitType::ListBox) w = &window.List(u.id);
  }
  if (!w) return;
  QRect g = w->geometry();
  w->setGeometry(left.value_or(g.x()), top.value_or(g.y()), width.value_or(g.width()),
                 height.value_or(g.height()));
}

// False means that the window was loaded already or that Load could not make it. A modal call
// stays in a nested event loop, which Destroy() quits.
bool LoadWindow(UnitRef windowRef, bool modal) {
  Runtime& runtime = Runtime::Get();
  if (runtime.Window(windowRef.window)) return false;
  LoadedWindow* window = runtime.Load(windowRef.window);
  if (!window) return false;
  QPointer<LoadedWindow> guard(window);
  window->DispatchEvent(0, form::Event::Created);
  if (!guard) return true;
  if (!modal) {
    window->ShowFirstTime();
    return true;
  }
  // Every other window takes no input until this one is gone; their timers
  // and boxes go on inside the nested loop.
  std::vector<QPointer<QWidget>> disabled;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    auto* other = dynamic_cast<LoadedWindow*>(top);
    // Only windows that are enabled now are disabled and remembered. When one modal window opens
    // another, the end of the inner one must not enable those the outer one still holds disabled.
    if (other && other != window && other->isEnabled()) {
      if (!window->Owner() && other->isVisible()) window->SetOwner(other);
      other->setEnabled(false);
      disabled.emplace_back(other);
    }
  }
  QEventLoop loop;
  // Set before the window is shown, since Destroy() needs the loop to end the wait and changeEvent
  // uses it to tell a modal window from others.
  window->SetModalLoop(&loop);
  window->setWindowModality(Qt::ApplicationModal);
  window->ShowFirstTime();
  loop.exec();
  // A remembered window may have been deleted while the loop ran; its QPointer is then null.
  for (auto& w : disabled) {
    if (!w) continue;
    w->setEnabled(true);
    // Without a window manager focus stays on the root after the modal
    // window goes; give it back to the window that had it.
    w->activateWindow();
  }
  return true;
}

void DestroyUnit(UnitRef unit, std::optional<bool> atOnce) { backend::DestroyWindowUnit(Runtime::Get(), unit, atOnce); }

int ReadUnitProperty(UnitRef unit, CheckedProperty) { return backend::ReadChecked(Runtime::Get(), unit); }

void WriteUnitProperty(UnitRef unit, CheckedProperty, std::int64_t value) {
  backend::WriteChecked(Runtime::Get(), unit, value);
}

int ReadUnitProperty(UnitRef unit, CurrentSelectionProperty) {
  QListWidget& list = Runtime::Get().WindowOf(unit).List(unit.unit);
  QList<QListWidgetItem*> selected = list.selectedItems();
  return selected.isEmpty() ? -1 : list.row(selected.first());
}

void WriteUnitProperty(UnitRef unit, CurrentSelectionProperty, std::int64_t value) {
  QListWidget& list = Runtime::Get().WindowOf(unit).List(unit.unit);
  std::optional<int> row = backend::SelectionFromWrittenValue(value, list.count());
  if (!row) {
    list.clearSelection();
    list.setCurrentRow(-1);
    return;
  }
  // ClearAndSelect is passed explicitly so that the row becomes the selected one as well as the
  // current one; reads go by the selection.
  list.setCurrentRow(*row, QItemSelectionModel::ClearAndSelect);
  list.scrollToItem(list.item(*row));
}

PictureBytes ReadUnitProperty(UnitRef unit, BackgroundPictureProperty) {
  return Runtime::Get().WindowOf(unit).Box(unit.unit).Engine().BackgroundPicture();
}

void WriteUnitProperty(UnitRef unit, BackgroundPictureProperty, ByteView value) {
  qt::BoxWidget& box = Runtime::Get().WindowOf(unit).Box(unit.unit);
  box.Engine().SetBackgroundPicture(value);
  box.Rearm();
}

bool SetWindowShape(UnitRef windowRef, ByteView bytes, std::optional<Colour> transparent) {
  LoadedWindow& window = Runtime::Get().WindowOf(windowRef);
  std::optional<std::vector<anim::Rect>> runs =
      backend::FaceShapeRuns(bytes, transparent, window.width(), window.height());
  // No value leaves the previous mask in place and reports failure. A value holding an empty list
  // is different: it is a shape without pixels.
  if (!runs) return false;
  // An empty region means "no mask" to Qt; a shape without any pixel must
  // show nothing, so it becomes one pixel outside the window.
  std::vector<QRect> rects;
  rects.reserve(runs->size());
  // QRegion::setRects needs its rectangles sorted by top and then left, without overlaps, so the
  // order of the runs is kept as it comes.
  for (const anim::Rect& run : *runs) rects.emplace_back(run.left, run.top, run.width(), run.height());
  QRegion shape;
  if (rects.empty())
    shape = QRegion(-1, -1, 1, 1);
  else
    shape.setRects(rects.data(), static_cast<int>(rects.size()));
  window.setMask(shape);
  window.update();
  return true;
}

}  // namespace platform
