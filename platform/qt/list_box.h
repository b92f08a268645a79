// The list box unit: an unsorted single-selection list that keeps its
// selection and reports a double-click anywhere in it.
#pragma once
#include "platform/window_definition.h"

class QListWidget;

namespace platform::qt {

class LoadedWindow;

QListWidget* CreateListBox(LoadedWindow* window, const form::UnitDefinition& unit);

}  // namespace platform::qt
