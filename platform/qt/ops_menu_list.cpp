// The popup menu and the list box operations.
#include <QAction>
#include <QCursor>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QTimer>

#include "platform/backend/window_logic.h"
#include "platform/core/gbk.h"
#include "platform/platform.h"
#include "platform/qt/loaded_window.h"
#include "platform/qt/runtime.h"

namespace platform {

using qt::LoadedWindow;
using qt::Runtime;

void PopupMenu(UnitRef windowRef, UnitRef menu, std::optional<int> x, std::optional<int> y) {
  LoadedWindow& window = Runtime::Get().WindowOf(windowRef);
  // Built afresh from the item records at every call.
  QMenu popup;
  std::vector<std::pair<QAction*, int>> actions;
  for (qt::MenuItemState* item : window.ItemsOf(menu.unit)) {
    if (!item->unit->menuVisible) continue;
    if (backend::IsSeparator(*item->unit)) {
      popup.addSeparator();
      continue;
    }
    QAction* action = popup.addAction(QString::fromStdString(GbkToUtf8(item->unit->name)));
    action->setEnabled(item->unit->menuEnabled);
    if (item->checked) {
      action->setCheckable(true);
      action->setChecked(true);
    }
    actions.emplace_back(action, item->unit->id);
  }
  QPoint cursor = QCursor::pos();
  QPoint at(x.value_or(cursor.x() + 3), y.value_or(cursor.y() + 3));
  QAction* chosen = popup.exec(at);
  if (!chosen) return;
  for (auto& [action, itemId] : actions) {
    if (action != chosen) continue;
    // The item's Clicked comes from the message loop, after the handler
    // that opened the popup has returned.
    QPointer<LoadedWindow> target(&window);
    int id = itemId;
    QTimer::singleShot(0, [target, id] {
      if (target) target->DispatchEvent(id, form::Event::Clicked);
    });
    return;
  }
}

int ListAddItem(UnitRef list, std::string_view text) {
  QListWidget& widget = Runtime::Get().WindowOf(list).List(list.unit);
  auto* item = new QListWidgetItem(QString::fromStdString(GbkToUtf8(text)));
  // The exact bytes are kept, so a name reads back as it was given.
  item->setData(Qt::UserRole, QByteArray(text.data(), static_cast<int>(text.size())));
  widget.addItem(item);
  return widget.count() - 1;
}

int ListCount(UnitRef list) { return Runtime::Get().WindowOf(list).List(list.unit).count(); }

Text ListItemText(UnitRef list, int index) {
  QListWidget& widget = Runtime::Get().WindowOf(list).List(list.unit);
  if (index < 0 || index >= widget.count()) return Text();
  QByteArray bytes = widget.item(index)->data(Qt::UserRole).toByteArray();
  return Text::FromBytes(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
}

}  // namespace platform
