#include "platform/win32/loaded_window.h"

#include "platform/backend/unit_lookup.h"
#include "platform/backend/window_logic.h"
#include "platform/core/fatal.h"
#include "platform/win32/box_window.h"
#include "platform/win32/list_box.h"
#include "platform/win32/runtime.h"
#include "platform/win32/wide_text.h"

namespace platform::win32 {

using form::UnitType;

namespace {

DWORD StyleFor(const form::WindowOptions& o) {
  if (o.borderStyle == form::BorderStyle::None) return WS_POPUP | WS_CLIPCHILDREN;
  DWORD style = WS_POPUP | WS_CAPTION | WS_CLIPCHILDREN;
  if (o.controlBox) style |= WS_SYSMENU;
  if (o.borderStyle == form::BorderStyle::FixedToolWindow) return style;  // fixed tool window: no sizing frame
  style |= WS_THICKFRAME;
  if (o.minButton) style |= WS_MINIMIZEBOX;
  if (o.maxButton) style |= WS_MAXIMIZEBOX;
  return style;
}

DWORD ExtendedStyleFor(const form::WindowOptions& o) {
  DWORD style = 0;
  // A tool window has no task-bar button; another window has one when asked.
  if (o.borderStyle == form::BorderStyle::FixedToolWindow)
    style |= WS_EX_TOOLWINDOW;
  else if (o.showInTaskBar)
    style |= WS_EX_APPWINDOW;
  if (o.topMost) style |= WS_EX_TOPMOST;
  return style;
}

}  // namespace

LoadedWindow::LoadedWindow(const form::WindowDefinition& definition, HWND owner)
    : definition_(definition), records_(definition) {
  // The stored size is the outer size, frame and caption bar included, as
  // CreateWindowEx takes it.
  backend::Point at = backend::StartPlacement(definition, 0, 0, GetSystemMetrics(SM_CXSCREEN),
                                              GetSystemMetrics(SM_CYSCREEN), definition.width, definition.height);
  hwnd_ = CreateWindowExW(ExtendedStyleFor(definition.options), kWindowClass,
                          GbkToWide(definition.options.caption).c_str(), StyleFor(definition.options), at.x, at.y,
                          definition.width, definition.height, owner, nullptr, Runtime::Get().Instance(), this);
  if (hwnd_) BuildUnits();
}

LoadedWindow::~LoadedWindow() {
  boxes_.clear();
  if (hwnd_ && IsWindow(hwnd_)) {
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
  }
}

LoadedWindow* LoadedWindow::FromHwnd(HWND hwnd) {
  if (!hwnd) return nullptr;
  wchar_t name[32] = {};
  if (!GetClassNameW(hwnd, name, 32) || lstrcmpW(name, kWindowClass) != 0) return nullptr;
  return reinterpret_cast<LoadedWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

void LoadedWindow::BuildUnits() {
  for (const form::UnitDefinition& unit : definition_.units) {
    switch (unit.type) {
      case UnitType::AnimationBox:
        boxes_[unit.id] = std::make_unique<BoxWindow>(*this, unit);
        break;
      case UnitType::ListBox:
        lists_[unit.id].hwnd = CreateListBox(*this, unit);
        break;
      case UnitType::MenuItem:
      case UnitType::AnimationObject:
        break;  // records (records_), no widgets
    }
  }
}

BoxWindow& LoadedWindow::Box(int unitId) { return *backend::UnitOrFatal(boxes_, unitId); }

ListBoxUnit& LoadedWindow::List(int unitId) {
  ListBoxUnit& list = backend::UnitOrFatal(lists_, unitId);
  if (!list.hwnd) FatalError(kUnitWindowNotLoaded);
  return list;
}

MenuItemState& LoadedWindow::MenuItem(int unitId) { return records_.MenuItem(unitId); }

const form::UnitDefinition& LoadedWindow::ObjectTemplate(int unitId) { return records_.ObjectTemplate(unitId); }

HWND LoadedWindow::UnitWindow(int unitId) {
  if (auto box = boxes_.find(unitId); box != boxes_.end()) return box->second->hwnd();
  if (auto list = lists_.find(unitId); list != lists_.end()) return list->second.hwnd;
  return nullptr;
}

void LoadedWindow::DispatchEvent(int unitId, form::Event event, int a, int b) {
  // A window that has gone raises nothing, though messages may still reach
  // it before it is deleted.
  if (destroyed_) return;
  backend::RaiseBoundEvent(definition_, unitId, event, a, b);
}

void LoadedWindow::ShowFirstTime() {
  ShowWindow(hwnd_, SW_SHOW);
  UpdateWindow(hwnd_);
  SetForegroundWindow(hwnd_);
  SetFocus(hwnd_);
}

void LoadedWindow::SetOuterSize(int width, int height) {
  SetWindowPos(hwnd_, nullptr, 0, 0, std::max(1, width), std::max(1, height),
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void LoadedWindow::StartMove() {
  // The system's own move loop: the window follows the pointer until the
  // button goes up, and the box's timer goes on firing meanwhile.
  ReleaseCapture();
  SendMessageW(hwnd_, WM_NCLBUTTONDOWN, HTCAPTION, 0);
}

void LoadedWindow::RequestClose() {
  if (closeRequested_) return;
  closeRequested_ = true;
  PostMessageW(hwnd_, kCloseRequested, 0, 0);
}

void LoadedWindow::Destroy() {
  if (destroyed_) return;
  destroyed_ = true;
  for (auto& [id, box] : boxes_) box->Stop();
  // The windows that this one kept disabled take input again before it goes,
  // so that the activation passes back to them and not to another program.
  for (HWND other : disabledOthers_)
    if (IsWindow(other)) EnableWindow(other, TRUE);
  if (!disabledOthers_.empty() && IsWindow(disabledOthers_.front())) SetActiveWindow(disabledOthers_.front());
  disabledOthers_.clear();
  ShowWindow(hwnd_, SW_HIDE);
  Runtime::Get().Forget(this);  // deleted once no handler can be using it
}

LRESULT LoadedWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CLOSE:
      // No handler can refuse the close.
      Destroy();
      return 0;
    case kCloseRequested:
      Destroy();
      return 0;
    case kMenuItemClicked:
      DispatchEvent(static_cast<int>(wParam), form::Event::Clicked);
      return 0;
    case WM_LBUTTONDOWN:
      if (DragAnywhere()) {
        StartMove();
        return 0;
      }
      break;
    case WM_ERASEBKGND: {
      RECT r;
      GetClientRect(hwnd_, &r);
      FillRect(reinterpret_cast<HDC>(wParam), &r, GetSysColorBrush(COLOR_BTNFACE));
      return 1;
    }
    default:
      break;
  }
  return DefWindowProcW(hwnd_, message, wParam, lParam);
}

}  // namespace platform::win32
