/*
 * Validates a program's window definitions and reports the first fault as text, with an empty
 * string for none. CheckDefinitions checks the ids and sizes of all windows first, then takes each
 * window's units before its bindings. That order matters, because the binding check looks units up
 * by id and relies on those ids being positive and unique. A binding passes when its unit exists,
 * the event suits that unit's type and the named handler has a function with the right number of
 * arguments.
 */
#include "platform/window_definition.h"

#include <string>

namespace platform::form {

int ArgumentCount(Event event) {
  switch (event) {
    case Event::Created:
    case Event::Clicked:
    case Event::DoubleClicked:
      return 0;
    case Event::RotateStopped:
    case Event::ObjectLeftDown:
    case Event::ObjectRightUp:
      return 1;
    case Event::ObjectLeftUp:
    case Event::EnterObject:
    case Event::LeaveObject:
      return 2;
  }
  // Reached only by a value outside the enumeration. HasArity accepts no handler for -1, so such a
  // binding is refused.
  return -1;
}

namespace {

const UnitDefinition* FindUnit(const WindowDefinition& w, int id) {
  for (const auto& u : w.units)
    if (u.id == id) return &u;
  return nullptr;
}

bool EventFitsUnit(Event event, const UnitDefinition* unit) {
  if (!unit) return event == Event::Created;  // the window itself
  switch (unit->type) {
    case UnitType::AnimationBox:
      // This case lists what a box does not take, so an event added to the enumeration is accepted
      // for boxes unless it is excluded here.
      return event != Event::Created && event != Event::Clicked && event != Event::DoubleClicked;
    case UnitType::ListBox:
      return event == Event::DoubleClicked;
    case UnitType::MenuItem:
      return event == Event::Clicked;
    case UnitType::AnimationObject:
      // Nothing can be bound to an object template; the object events are bound to the box and
      // carry the object's id as an argument.
      return false;
  }
  return false;
}

// The first entry with the name wins; a second one under the same name is not reported.
const HandlerEntry* FindHandler(std::span<const HandlerEntry> handlers, std::string_view name) {
  for (const auto& h : handlers)
    if (h.name == name) return &h;
  return nullptr;
}

// An entry may fill several of its pointers, and only the one for the event's count matters:
// RotateStopped needs oneArgument, so an entry with just twoArguments fails.
bool HasArity(const HandlerEntry& h, int arity) {
  switch (arity) {
    case 0: return h.noArguments != nullptr;
    case 1: return h.oneArgument != nullptr;
    case 2: return h.twoArguments != nullptr;
  }
  return false;
}

}  // namespace

namespace {

std::string InWindow(const WindowDefinition& w, std::string_view what) {
  return "window " + std::to_string(w.id) + ": " + std::string(what);
}

std::string InUnit(const WindowDefinition& w, const UnitDefinition& u, std::string_view what) {
  return InWindow(w, "unit " + std::to_string(u.id) + ": " + std::string(what));
}

// Positive ids, unique among the windows; a size.
std::string CheckWindowIds(std::span<const WindowDefinition> windows) {
  for (size_t i = 0; i < windows.size(); ++i) {
    const WindowDefinition& w = windows[i];
    if (w.id <= 0) return InWindow(w, "window id must be positive");
    // Each window is compared with the earlier ones only, so with ids 5, 7, 5 the fault is found
    // at the third.
    for (size_t j = 0; j < i; ++j)
      if (windows[j].id == w.id) return InWindow(w, "duplicate window id");
    if (w.width <= 0 || w.height <= 0) return InWindow(w, "window without a size");
  }
  return {};
}

// Positive unit ids, unique in the window; a size for every unit but menu
// items; menu items of level 1 after a level-0 menu.
std::string CheckUnits(const WindowDefinition& w) {
  bool sawTopMenu = false;
  for (size_t k = 0; k < w.units.size(); ++k) {
    const UnitDefinition& u = w.units[k];
    if (u.id <= 0) return InUnit(w, u, "unit id must be positive");
    for (size_t m = 0; m < k; ++m)
      if (w.units[m].id == u.id) return InUnit(w, u, "duplicate unit id");
    if (u.type == UnitType::MenuItem) {
      if (u.menuLevel != 0 && u.menuLevel != 1) return InUnit(w, u, "menu level must be 0 or 1");
      if (u.menuLevel == 0) sawTopMenu = true;
      // Levels 0, 1, 1, 0, 1 pass, while 1, 0 fails at its first item. Units of other types in
      // between do not reset the flag.
      if (u.menuLevel == 1 && !sawTopMenu) return InUnit(w, u, "menu item before any top-level menu");
    } else if (u.width <= 0 || u.height <= 0) {
      return InUnit(w, u, "unit without a size");
    }
  }
  return {};
}

// Each binding names a unit of the window (or the window), an event of that
// unit's type and a handler of the program that takes the event's arguments.
std::string CheckBindings(const WindowDefinition& w, std::span<const HandlerEntry> handlers) {
  for (const EventBinding& b : w.bindings) {
    const std::string where = "binding of unit " + std::to_string(b.unit) + " to \"" + std::string(b.handler) + "\": ";
    // Null stands for the window itself here, so the next line also tests the id to tell unit 0
    // from an unknown unit.
    const UnitDefinition* unit = b.unit == 0 ? nullptr : FindUnit(w, b.unit);
    if (b.unit != 0 && !unit) return InWindow(w, where + "no such unit");
    if (!EventFitsUnit(b.event, unit)) return InWindow(w, where + "the event does not fit the unit");
    const HandlerEntry* h = FindHandler(handlers, b.handler);
    if (!h) return InWindow(w, where + "no such handler");
    if (!HasArity(*h, ArgumentCount(b.event))) return InWindow(w, where + "the handler takes the wrong arguments");
  }
  return {};
}

}  // namespace

std::string CheckDefinitions(std::span<const WindowDefinition> windows, std::span<const HandlerEntry> handlers) {
  if (windows.empty()) return "no window definitions";
  if (std::string fault = CheckWindowIds(windows); !fault.empty()) return fault;
  for (const WindowDefinition& w : windows) {
    if (std::string fault = CheckUnits(w); !fault.empty()) return fault;
    if (std::string fault = CheckBindings(w, handlers); !fault.empty()) return fault;
  }
  return {};
}

}  // namespace platform::form
