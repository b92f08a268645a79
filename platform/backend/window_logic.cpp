/*
 * Answers questions about a window by scanning its definition front to back, with no state kept
 * between calls, and turns written values and screen sizes into results. Raising an event goes
 * from the window's bindings to a handler name, and from that name to the registered program's
 * function.
 */
#include "platform/backend/window_logic.h"

#include "platform/program.h"

namespace platform::backend {

namespace {

const form::HandlerEntry* FindHandler(std::string_view name) {
  for (const form::HandlerEntry& h : RegisteredProgram().handlers)
    if (h.name == name) return &h;
  return nullptr;
}

}  // namespace

const form::WindowDefinition* FindDefinition(int windowId) {
  for (const form::WindowDefinition& w : RegisteredProgram().windows)
    if (w.id == windowId) return &w;
  return nullptr;
}

void RaiseBoundEvent(const form::WindowDefinition& window, int unitId, form::Event event, int a, int b) {
  for (const form::EventBinding& binding : window.bindings) {
    if (binding.unit != unitId || binding.event != event) continue;
    const form::HandlerEntry* h = FindHandler(binding.handler);
    if (!h) return;  // checked at start; cannot happen
    // The event alone decides how many arguments are passed; `a` and `b` beyond that count are
    // dropped.
    switch (form::ArgumentCount(event)) {
      case 0: h->noArguments(); break;
      case 1: h->oneArgument(a); break;
      case 2: h->twoArguments(a, b); break;
    }
    // Only the first matching binding runs, and the binding list is not read again after the
    // handler returns.
    return;
  }
}

bool IsBound(const form::WindowDefinition& window, int unitId, form::Event event) {
  for (const form::EventBinding& binding : window.bindings)
    if (binding.unit == unitId && binding.event == event) return true;
  return false;
}

std::vector<const form::UnitDefinition*> MenuItemsOf(const form::WindowDefinition& window, int menuId) {
  std::vector<const form::UnitDefinition*> items;
  bool inMenu = false;
  for (const form::UnitDefinition& unit : window.units) {
    if (unit.type != form::UnitType::MenuItem) continue;
    // A level 0 item opens a menu and the deeper items after it belong to it, until the next level
    // 0 item. With levels 0, 1, 2, 0, the first item's id yields the two middle items, as one flat
    // list.
    if (unit.menuLevel == 0) {
      if (inMenu) break;
      inMenu = unit.id == menuId;
    } else if (inMenu) {
      items.push_back(&unit);
    }
  }
  return items;
}

bool IsSeparator(const form::UnitDefinition& item) { return item.name == "-"; }

Point StartPlacement(const form::WindowDefinition& window, int screenLeft, int screenTop, int screenWidth,
                     int screenHeight, int outerWidth, int outerHeight) {
  if (window.options.startPosition != form::StartPosition::CentredOnScreen) return {window.left, window.top};
  // Integer division truncates toward zero, as the rule wants for screens
  // smaller than the window.
  return {screenLeft + (screenWidth - outerWidth) / 2, screenTop + (screenHeight - outerHeight) / 2};
}

bool TickFromWrittenValue(std::int64_t value) {
  // Narrowing drops the high half first: 0x100000000 becomes 0 and unticks.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(value)) != 0;
}

std::optional<int> SelectionFromWrittenValue(std::int64_t value, int count) {
  auto v = static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
  // The sign is tested after narrowing, so 0xFFFFFFFF counts as -1 and clears. With `count` 3, a
  // written 7 selects entry 2.
  if (v < 0 || count <= 0) return std::nullopt;
  return v < count ? v : count - 1;
}

}  // namespace platform::backend
