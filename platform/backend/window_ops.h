// Operations that every backend carries out the same way on its loaded
// windows, whatever its window type: closing a window and a menu item's
// tick. `Runtime` is the backend's registry of loaded windows.
#pragma once
#include <cstdint>
#include <optional>

#include "platform/backend/fatal_messages.h"
#include "platform/backend/window_logic.h"
#include "platform/core/fatal.h"
#include "platform/platform.h"

namespace platform::backend {

// DestroyUnit: a window is flagged for closing and its close request posted
// (or, at once, destroyed); it has to be loaded. Only windows are destroyed
// by the clock.
template <class Runtime>
void DestroyWindowUnit(Runtime& runtime, UnitRef unit, std::optional<bool> atOnce) {
  auto* window = runtime.Window(unit.window);
  if (!window) FatalError(kWindowNotLoaded);
  if (unit.unit != 0) return;
  if (atOnce.value_or(false))
    window->Destroy();
  else
    window->RequestClose();
}

// Checked: exactly 1 or 0 is read back, whatever was written. The popup is
// built afresh from the item's record each time it opens.
template <class Runtime>
int ReadChecked(Runtime& runtime, UnitRef unit) {
  return runtime.WindowOf(unit).MenuItem(unit.unit).checked ? 1 : 0;
}

template <class Runtime>
void WriteChecked(Runtime& runtime, UnitRef unit, std::int64_t value) {
  runtime.WindowOf(unit).MenuItem(unit.unit).checked = TickFromWrittenValue(value);
}

}  // namespace platform::backend
