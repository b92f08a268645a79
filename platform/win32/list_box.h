// The list box unit: a native LISTBOX, unsorted, single selection. A
// double-click anywhere in it, below the last entry too, raises the unit's
// DoubleClicked.
#pragma once
#include "platform/win32/loaded_window.h"

namespace platform::win32 {

HWND CreateListBox(LoadedWindow& window, const form::UnitDefinition& unit);

}  // namespace platform::win32
