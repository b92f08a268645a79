#include "platform/win32/list_box.h"

#include "platform/win32/runtime.h"

namespace platform::win32 {
namespace {

constexpr wchar_t kNativeProcedure[] = L"SkinClockListProc";

LRESULT CALLBACK ListProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto native = reinterpret_cast<WNDPROC>(GetPropW(hwnd, kNativeProcedure));
  if (message == WM_LBUTTONDBLCLK) {
    // The list selects the entry under the pointer first, as the
    // double-click's first click already did; then the event applies
    // whatever is selected.
    LRESULT result = CallWindowProcW(native, hwnd, message, wParam, lParam);
    auto id = static_cast<int>(GetDlgCtrlID(hwnd));
    if (LoadedWindow* window = LoadedWindow::FromHwnd(GetParent(hwnd))) window->DispatchEvent(id, form::Event::DoubleClicked);
    return result;
  }
  if (message == WM_NCDESTROY) {
    RemovePropW(hwnd, kNativeProcedure);
    SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(native));
  }
  return CallWindowProcW(native, hwnd, message, wParam, lParam);
}

}  // namespace

HWND CreateListBox(LoadedWindow& window, const form::UnitDefinition& unit) {
  DWORD style = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_BORDER | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT;
  if (unit.tabStop) style |= WS_TABSTOP;
  HWND list = CreateWindowExW(0, L"LISTBOX", L"", style, unit.left, unit.top, unit.width, unit.height,
                              window.hwnd(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(unit.id)),
                              Runtime::Get().Instance(), nullptr);
  if (!list) return nullptr;
  SendMessageW(list, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
  // The native procedure is kept before ours takes its place, so no message
  // finds it missing.
  SetPropW(list, kNativeProcedure, reinterpret_cast<HANDLE>(GetWindowLongPtrW(list, GWLP_WNDPROC)));
  SetWindowLongPtrW(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ListProcedure));
  return list;
}

}  // namespace platform::win32
