// The floor of what a Win32 program costs under Wine here: a 300 x 300 popup
// window that repaints once a second (a line for the seconds), nothing else.
// wine_idle_start.py measures it beside the clock.
#define UNICODE
#define NOMINMAX
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cmath>

namespace {

// WM_TIMER only marks the window as out of date; the drawing is all in WM_PAINT, so a tick and an
// uncovered window take the same path.
LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_TIMER:
      // FALSE skips erasing the background, which is not needed because WM_PAINT fills the whole
      // 300 x 300 area itself.
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // BeginPaint also clears the update region; without it Windows would keep sending WM_PAINT.
      HDC dc = BeginPaint(hwnd, &ps);
      RECT r{0, 0, 300, 300};
      FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
      SYSTEMTIME now;
      GetLocalTime(&now);
      // Six degrees a second, in radians: second 15 gives 90 degrees, so the line ends at 270,
      // 150. The cosine is subtracted because y grows downwards.
      const double angle = now.wSecond * 6.0 * 3.14159265358979 / 180.0;
      MoveToEx(dc, 150, 150, nullptr);
      LineTo(dc, 150 + static_cast<int>(120 * std::sin(angle)), 150 - static_cast<int>(120 * std::cos(angle)));
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_KEYDOWN:
      if (wParam == VK_ESCAPE) DestroyWindow(hwnd);
      return 0;
    case WM_DESTROY:
      // Makes GetMessageW return 0, which ends the loop in main.
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

int main() {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW cls{};
  cls.cbSize = sizeof cls;
  cls.lpfnWndProc = Procedure;
  cls.hInstance = instance;
  cls.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  cls.lpszClassName = L"BareWindow";
  RegisterClassExW(&cls);
  const int x = (GetSystemMetrics(SM_CXSCREEN) - 300) / 2, y = (GetSystemMetrics(SM_CYSCREEN) - 300) / 2;
  HWND hwnd = CreateWindowExW(WS_EX_APPWINDOW, L"BareWindow", L"", WS_POPUP, x, y, 300, 300, nullptr, nullptr,
                              instance, nullptr);
  SetTimer(hwnd, 1, 1000, nullptr);
  ShowWindow(hwnd, SW_SHOW);
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return 0;
}
