/*
 * Indexes a window definition's units by id once, at construction, so later lookups need no scan
 * of the unit list. The records point into that definition, which must outlive them with its units
 * unmoved.
 */
#include "platform/backend/unit_records.h"

#include "platform/backend/unit_lookup.h"
#include "platform/backend/window_logic.h"

namespace platform::backend {

UnitRecords::UnitRecords(const form::WindowDefinition& window) {
  for (const form::UnitDefinition& unit : window.units) {
    if (unit.type == form::UnitType::MenuItem) menuItems_[unit.id] = MenuItemState{&unit, unit.menuChecked};
    if (unit.type == form::UnitType::AnimationObject) templates_[unit.id] = &unit;
  }
}

MenuItemState& UnitRecords::MenuItem(int unitId) { return UnitOrFatal(menuItems_, unitId); }

const form::UnitDefinition& UnitRecords::ObjectTemplate(int unitId) { return *UnitOrFatal(templates_, unitId); }

std::vector<MenuItemState*> UnitRecords::ItemsOf(const form::WindowDefinition& window, int menuId) {
  std::vector<MenuItemState*> items;
  // operator[] would add a record with a null unit for an unindexed id, so `window` must be the
  // definition given to the constructor.
  for (const form::UnitDefinition* unit : MenuItemsOf(window, menuId)) items.push_back(&menuItems_[unit->id]);
  return items;
}

}  // namespace platform::backend
