#include "platform/qt/list_box.h"

#include <QEvent>
#include <QListWidget>
#include <QMouseEvent>

#include "platform/qt/loaded_window.h"

namespace platform::qt {
namespace {

// itemDoubleClicked fires only on an entry; the viewport sees double-clicks
// below the last entry too.
class DoubleClickFilter : public QObject {
 public:
  DoubleClickFilter(LoadedWindow* window, int unitId, QObject* parent)
      : QObject(parent), window_(window), unitId_(unitId) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonDblClick &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
      // Let the list select the entry under the pointer first, as the
      // double-click's first click already did.
      bool handled = QObject::eventFilter(watched, event);
      window_->DispatchEvent(unitId_, form::Event::DoubleClicked);
      return handled;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  LoadedWindow* window_;
  int unitId_;
};

// A single-selection list keeps its selection: a press on the blank area
// below the entries, a drag that ends there, and Ctrl with a click or with
// Space on the selected entry leave it selected. Only another entry, the
// keys that move the current entry, or a write of CurrentSelection change it.
class SingleSelectionList : public QListWidget {
 public:
  using QListWidget::QListWidget;

 protected:
  QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                       const QEvent* event) const override {
    if (!index.isValid()) return QItemSelectionModel::NoUpdate;
    QItemSelectionModel::SelectionFlags command = QListWidget::selectionCommand(index, event);
    if (command & (QItemSelectionModel::Deselect | QItemSelectionModel::Toggle))
      return QItemSelectionModel::NoUpdate;
    return command;
  }
};

}  // namespace

QListWidget* CreateListBox(LoadedWindow* window, const form::UnitDefinition& unit) {
  auto* list = new SingleSelectionList(window);
  list->setGeometry(unit.left, unit.top, unit.width, unit.height);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->setSortingEnabled(false);
  list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  list->setFocusPolicy(unit.tabStop ? Qt::StrongFocus : Qt::ClickFocus);
  list->viewport()->installEventFilter(new DoubleClickFilter(window, unit.id, list));
  return list;
}

}  // namespace platform::qt
