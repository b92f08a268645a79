// A window built from its definition, with its units.
#pragma once
#include <QEventLoop>
#include <QPointer>
#include <QWidget>
#include <map>
#include <vector>

#include "platform/backend/unit_records.h"
#include "platform/platform.h"
#include "platform/window_definition.h"

class QListWidget;

namespace platform::qt {

class BoxWidget;
class WindowMover;

using backend::MenuItemState;

class LoadedWindow : public QWidget {
 public:
  explicit LoadedWindow(const form::WindowDefinition& definition);
  ~LoadedWindow() override;

  int id() const { return definition_.id; }
  const form::WindowDefinition& definition() const { return definition_; }

  // Units by id; each fatal when the id names no unit of that type.
  BoxWidget& Box(int unitId);
  QListWidget& List(int unitId);
  MenuItemState& MenuItem(int unitId);
  const form::UnitDefinition& ObjectTemplate(int unitId);
  // The menu items under a top-level menu, in their stored order.
  std::vector<MenuItemState*> ItemsOf(int menuId);

  // Runs the handler bound to (unit, event), if any.
  void DispatchEvent(int unitId, form::Event event, int a = 0, int b = 0);

  // Shows the window for the first time.
  void ShowFirstTime();
  // Places the window as its StartPosition says.
  void PlaceAtStart();
  void SetOuterSize(int width, int height);

  // Modal use: the loop that waits for the window's end, and the window it
  // stands over (the window manager keeps it above that one).
  void SetModalLoop(QEventLoop* loop) { modalLoop_ = loop; }
  void SetOwner(LoadedWindow* owner) { owner_ = owner; }
  LoadedWindow* Owner() const { return owner_; }
  // Posts the close request; the window goes once the caller has returned.
  void RequestClose();
  // Ends the window now: removed from the runtime, deleted later.
  void Destroy();

  // DragAnywhere: a left press starts the window's move.
  bool DragAnywhere() const { return definition_.options.dragAnywhere; }
  WindowMover& Mover() { return *mover_; }

 protected:
  void changeEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void BuildUnits();
  // Size of the frame and caption bar that the outer size includes.
  QSize FrameExtra() const;

  const form::WindowDefinition& definition_;
  std::map<int, BoxWidget*> boxes_;
  std::map<int, QListWidget*> lists_;
  backend::UnitRecords records_;
  QEventLoop* modalLoop_ = nullptr;
  QPointer<LoadedWindow> owner_;
  bool destroyed_ = false;
  bool closeRequested_ = false;
  std::unique_ptr<WindowMover> mover_;
};

}  // namespace platform::qt
