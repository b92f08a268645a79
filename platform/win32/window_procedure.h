// The window procedure of a window that a C++ object stands for: the object
// comes with CreateWindowEx's creation data, is kept in the window's user
// data, learns its handle before any other message and handles them all.
// `Object` has a member `hwnd_` and `LRESULT Handle(UINT, WPARAM, LPARAM)`,
// and makes this function its friend.
#pragma once
#include "platform/win32/win32_api.h"

namespace platform::win32 {

template <class Object>
LRESULT CALLBACK ObjectWindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* object = static_cast<Object*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    object->hwnd_ = hwnd;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(object));
  }
  // Nothing before WM_NCCREATE, and nothing once the object has let go.
  auto* object = reinterpret_cast<Object*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (!object) return DefWindowProcW(hwnd, message, wParam, lParam);
  return object->Handle(message, wParam, lParam);
}

}  // namespace platform::win32
