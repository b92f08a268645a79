// The units of a loaded window that are records, not widgets, kept the same
// way by every backend: menu items with their tick, and the object templates.
#pragma once
#include <map>
#include <vector>

#include "platform/window_definition.h"

namespace platform::backend {

struct MenuItemState {
  const form::UnitDefinition* unit;
  bool checked;
};

class UnitRecords {
 public:
  explicit UnitRecords(const form::WindowDefinition& window);

  // Each fatal when the id names no unit of that type.
  MenuItemState& MenuItem(int unitId);
  const form::UnitDefinition& ObjectTemplate(int unitId);
  // The item records under a top-level menu, in their stored order.
  std::vector<MenuItemState*> ItemsOf(const form::WindowDefinition& window, int menuId);

 private:
  std::map<int, MenuItemState> menuItems_;
  std::map<int, const form::UnitDefinition*> templates_;  // only templates: never shown
};

}  // namespace platform::backend
