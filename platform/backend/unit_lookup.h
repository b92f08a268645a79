// Finding a loaded window's units by id, the same way in every backend: a
// unit that is not there is the platform's fatal error, as is a unit of a
// window that is not loaded.
#pragma once
#include "platform/backend/fatal_messages.h"
#include "platform/core/fatal.h"

namespace platform::backend {

// The unit with that id in a map of a window's units of one type.
template <class Units>
auto& UnitOrFatal(Units& units, int unitId) {
  auto it = units.find(unitId);
  if (it == units.end()) FatalError(kUnitWindowNotLoaded);
  return it->second;
}

// The window a unit belongs to, which has to be loaded.
template <class Window>
Window& LoadedOrFatal(Window* window) {
  if (!window) FatalError(kUnitWindowNotLoaded);
  return *window;
}

}  // namespace platform::backend
