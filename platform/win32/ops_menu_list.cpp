// The popup menu and the list box operations.
#include "platform/backend/window_logic.h"
#include "platform/platform.h"
#include "platform/win32/loaded_window.h"
#include "platform/win32/runtime.h"
#include "platform/win32/wide_text.h"

namespace platform {

using win32::LoadedWindow;
using win32::Runtime;

void PopupMenu(UnitRef windowRef, UnitRef menu, std::optional<int> x, std::optional<int> y) {
  LoadedWindow& window = Runtime::Get().WindowOf(windowRef);
  // Built afresh from the item records at every call; "&" marks the access
  // key, as the captions carry it.
  HMENU popup = CreatePopupMenu();
  if (!popup) return;
  for (const form::UnitDefinition* item : backend::MenuItemsOf(window.definition(), menu.unit)) {
    if (!item->menuVisible) continue;
    if (backend::IsSeparator(*item)) {
      AppendMenuW(popup, MF_SEPARATOR, 0, nullptr);
      continue;
    }
    UINT flags = MF_STRING;
    if (window.MenuItem(item->id).checked) flags |= MF_CHECKED;
    if (!item->menuEnabled) flags |= MF_GRAYED;
    AppendMenuW(popup, flags, static_cast<UINT_PTR>(item->id), win32::GbkToWide(item->name).c_str());
  }
  POINT cursor{};
  GetCursorPos(&cursor);
  // The menu closes when the user clicks outside it only if its window is
  // in the foreground.
  SetForegroundWindow(window.hwnd());
  auto chosen = static_cast<int>(TrackPopupMenu(popup, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_LEFTALIGN | TPM_TOPALIGN,
                                                x.value_or(cursor.x + 3), y.value_or(cursor.y + 3), 0,
                                                window.hwnd(), nullptr));
  PostMessageW(window.hwnd(), WM_NULL, 0, 0);
  DestroyMenu(popup);
  // The item's Clicked comes from the message loop, after the handler that
  // opened the popup has returned.
  if (chosen > 0) PostMessageW(window.hwnd(), win32::kMenuItemClicked, static_cast<WPARAM>(chosen), 0);
}

int ListAddItem(UnitRef list, std::string_view text) {
  win32::ListBoxUnit& unit = Runtime::Get().WindowOf(list).List(list.unit);
  auto index = static_cast<int>(
      SendMessageW(unit.hwnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(win32::GbkToWide(text).c_str())));
  if (index < 0) return -1;
  // The exact bytes are kept, so a name reads back as it was given.
  unit.entries.insert(unit.entries.begin() + std::min<size_t>(static_cast<size_t>(index), unit.entries.size()),
                      std::string(text));
  return index;
}

int ListCount(UnitRef list) {
  return static_cast<int>(
      SendMessageW(Runtime::Get().WindowOf(list).List(list.unit).hwnd, LB_GETCOUNT, 0, 0));
}

Text ListItemText(UnitRef list, int index) {
  win32::ListBoxUnit& unit = Runtime::Get().WindowOf(list).List(list.unit);
  if (index < 0 || static_cast<size_t>(index) >= unit.entries.size()) return Text();
  return Text::FromBytes(unit.entries[static_cast<size_t>(index)]);
}

}  // namespace platform
