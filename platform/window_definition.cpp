#include "platform/window_definition.h"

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
      return event != Event::Created && event != Event::Clicked && event != Event::DoubleClicked;
    case UnitType::ListBox:
      return event == Event::DoubleClicked;
    case UnitType::MenuItem:
      return event == Event::Clicked;
    case UnitType::AnimationObject:
      return false;
  }
  return false;
}

const HandlerEntry* FindHandler(std::span<const HandlerEntry> handlers, std::string_view name) {
  for (const auto& h : handlers)
    if (h.name == name) return &h;
  return nullptr;
}

bool HasArity(const HandlerEntry& h, int arity) {
  switch (arity) {
    case 0: return h.noArguments != nullptr;
    case 1: return h.oneArgument != nullptr;
    case 2: return h.twoArguments != nullptr;
  }
  return false;
}

}  // namespace

std::string_view CheckDefinitions(std::span<const WindowDefinition> windows,
                                  std::span<const HandlerEntry> handlers) {
  if (windows.empty()) return "no window definitions";
  for (size_t i = 0; i < windows.size(); ++i) {
    const WindowDefinition& w = windows[i];
    if (w.id <= 0) return "window id must be positive";
    for (size_t j = 0; j < i; ++j)
      if (windows[j].id == w.id) return "duplicate window id";
    if (w.width <= 0 || w.height <= 0) return "window without a size";
    bool sawTopMenu = false;
    for (size_t k = 0; k < w.units.size(); ++k) {
      const UnitDefinition& u = w.units[k];
      if (u.id <= 0) return "unit id must be positive";
      for (size_t m = 0; m < k; ++m)
        if (w.units[m].id == u.id) return "duplicate unit id";
      if (u.type == UnitType::MenuItem) {
        if (u.menuLevel != 0 && u.menuLevel != 1) return "menu level must be 0 or 1";
        if (u.menuLevel == 0) sawTopMenu = true;
        if (u.menuLevel == 1 && !sawTopMenu) return "menu item before any top-level menu";
      } else if (u.width <= 0 || u.height <= 0) {
        return "unit without a size";
      }
    }
    for (const EventBinding& b : w.bindings) {
      const UnitDefinition* unit = b.unit == 0 ? nullptr : FindUnit(w, b.unit);
      if (b.unit != 0 && !unit) return "binding names an unknown unit";
      if (!EventFitsUnit(b.event, unit)) return "event does not fit its unit";
      const HandlerEntry* h = FindHandler(handlers, b.handler);
      if (!h) return "binding names an unknown handler";
      if (!HasArity(*h, ArgumentCount(b.event))) return "handler takes the wrong arguments";
    }
  }
  return {};
}

}  // namespace platform::form
