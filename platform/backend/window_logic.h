// What both window-system backends do the same way with a window
// definition: raising the handler bound to an event, the items of a menu,
// the start placement, and the values a unit property write stands for.
// No window system here.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/window_definition.h"

namespace platform::backend {

// The registered program's definition of that window, or null.
const form::WindowDefinition* FindDefinition(int windowId);

// Runs the handler that the definition binds to (unit, event), if any. Unit 0
// is the window itself.
void RaiseBoundEvent(const form::WindowDefinition& window, int unitId, form::Event event, int a = 0,
                     int b = 0);

// True when the definition binds a handler to (unit, event): an event that
// nothing is bound to need not be watched for.
bool IsBound(const form::WindowDefinition& window, int unitId, form::Event event);

// The item units under the top-level menu `menuId`, in their stored order.
std::vector<const form::UnitDefinition*> MenuItemsOf(const form::WindowDefinition& window, int menuId);
// A menu item whose caption is "-" is a separator line.
bool IsSeparator(const form::UnitDefinition& item);

struct Point {
  int x = 0, y = 0;
};
// Where a window of that outer size starts on the primary screen: centred
// for StartPosition 1 (each half-difference rounded toward zero, so a screen
// smaller than the window gives a negative corner), else the stored corner.
Point StartPlacement(const form::WindowDefinition& window, int screenLeft, int screenTop, int screenWidth,
                     int screenHeight, int outerWidth, int outerHeight);

// Checked: only the low 32 bits of a written value count; any of them set
// ticks the item.
bool TickFromWrittenValue(std::int64_t value);
// CurrentSelection: the entry a written value selects in a list of `count`
// entries (past the end: the last one), or nothing for a cleared selection
// (a negative value, an empty list).
std::optional<int> SelectionFromWrittenValue(std::int64_t value, int count);

}  // namespace platform::backend
