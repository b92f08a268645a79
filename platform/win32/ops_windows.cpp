// Life cycle, windows and unit properties.
#include "platform/backend/face_shape.h"
#include "platform/backend/window_logic.h"
#include "platform/backend/window_ops.h"
#include "platform/core/fatal.h"
#include "platform/platform.h"
#include "platform/win32/box_window.h"
#include "platform/win32/loaded_window.h"
#include "platform/win32/runtime.h"

namespace platform {

using win32::LoadedWindow;
using win32::Runtime;

// The module handle is that of the process's own executable. Init registers the window classes
// with it, so this call has to come before a window is loaded.
void InitRuntime() { Runtime::Get().Init(GetModuleHandleW(nullptr)); }

void LoadStartWindow(int windowId) {
  LoadedWindow* window = Runtime::Get().Load(windowId);
  // Load gives null both for an id without a definition and for a window that could not be
  // created; either one ends the start here.
  if (!window) FatalError(win32::kStartWindowFailed);
  // Created runs while the window is still hidden, so what its handler sets up is in place at the
  // first showing.
  window->DispatchEvent(0, form::Event::Created);
  if (window->Destroyed()) return;  // closed by its own handler
  window->ShowFirstTime();
}

void RunMessageLoop() { Runtime::Get().RunLoop(); }

void MoveUnit(UnitRef unit, std::optional<int> left, std::optional<int> top, std::optional<int> width,
              std::optional<int> height) {
  LoadedWindow& window = Runtime::Get().WindowOf(unit);
  HWND target = unit.unit == 0 ? window.hwnd() : window.UnitWindow(unit.unit);
  if (!target) return;
  // A window's rectangle is its outer one on the screen; a unit's is in its
  // window's client area.
  RECT r;
  GetWindowRect(target, &r);
  // Mapping both corners in one call keeps the size and shifts the origin, because SetWindowPos
  // takes a child's position in its parent's client area. With the client area at screen (200,
  // 100), a unit at screen (230, 140) becomes (30, 40).
  if (unit.unit != 0) MapWindowPoints(HWND_DESKTOP, window.hwnd(), reinterpret_cast<POINT*>(&r), 2);
  // An omitted value keeps the present one: for a unit at left 10 and 100 wide, passing only width
  // 150 gives x = 10 and w = 150.
  int x = left.value_or(r.left), y = top.value_or(r.top);
  int w = width.value_or(r.right - r.left), h = height.value_or(r.bottom - r.top);
  // An unchanged rectangle ends here, so a repeated call sends the window no position messages.
  if (x == r.left && y == r.top && w == r.right - r.left && h == r.bottom - r.top) return;
  // A zero or negative size becomes 1. SWP_NOZORDER makes the null insert-after handle count for
  // nothing, so the stacking order stays.
  SetWindowPos(target, nullptr, x, y, std::max(1, w), std::max(1, h), SWP_NOZORDER | SWP_NOACTIVATE);
}

bool LoadWindow(UnitRef windowRef, bool modal) {
  Runtime& runtime = Runtime::Get();
  // This test comes before Load, which would hand back the window already loaded, and Created
  // would then run on it a second time.
  if (runtime.Window(windowRef.window)) return false;
  LoadedWindow* window = runtime.Load(windowRef.window);
  if (!window) return false;
  window->DispatchEvent(0, form::Event::Created);
  // A window that its own Created handler closed still counts as loaded, and the modal loop is
  // never entered for it.
  if (window->Destroyed()) return true;
  if (!modal) {
    window->ShowFirstTime();
    return true;
  }
  // Every other window takes no input until this one is gone; their timers
  // and boxes go on inside the nested loop.
  std::vector<HWND> disabled;
  // Read before the loop below disables anything, since disabling windows can change which one is
  // active.
  HWND active = GetActiveWindow();
  for (LoadedWindow* other : runtime.Windows()) {
    // Windows that are already disabled stay off the list, or closing this one would enable them
    // too early. If window 2 is modal over window 1 and opens window 3, only 2 is recorded for 3,
    // and 1 stays disabled until 2 goes.
    if (other == window || !IsWindowEnabled(other->hwnd())) continue;
    // The window that was active first: it gets the activation back.
    if (other->hwnd() == active)
      disabled.insert(disabled.begin(), other->hwnd());
    else
      disabled.push_back(other->hwnd());
    EnableWindow(other->hwnd(), FALSE);
  }
  window->DisableOthersWhileOpen(std::move(disabled));
  window->ShowFirstTime();
  // Called from a handler that the outer loop dispatched, this runs with pumpDepth_ at 1 or more,
  // so PumpOne does not empty gone_ and a window moved there can still be asked whether it is
  // destroyed. PumpOne returns false on the quit request, which ends this loop even with the
  // window open.
  while (!window->Destroyed() && runtime.PumpOne()) {
  }
  return true;
}

void DestroyUnit(UnitRef unit, std::optional<bool> atOnce) { backend::DestroyWindowUnit(Runtime::Get(), unit, atOnce); }

// The unnamed second parameter is never read; its type alone picks the overload for the property.
int ReadUnitProperty(UnitRef unit, CheckedProperty) { return backend::ReadChecked(Runtime::Get(), unit); }

void WriteUnitProperty(UnitRef unit, CheckedProperty, std::int64_t value) {
  backend::WriteChecked(Runtime::Get(), unit, value);
}

int ReadUnitProperty(UnitRef unit, CurrentSelectionProperty) {
  HWND list = Runtime::Get().WindowOf(unit).List(unit.unit).hwnd;
  auto selected = static_cast<int>(SendMessageW(list, LB_GETCURSEL, 0, 0));
  return selected == LB_ERR ? -1 : selected;
}

void WriteUnitProperty(UnitRef unit, CurrentSelectionProperty, std::int64_t value) {
  HWND list = Runtime::Get().WindowOf(unit).List(unit.unit).hwnd;
  auto count = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
  // The 64-bit value is judged against the present number of rows before anything is narrowed to
  // int; a result without a row clears the selection.
  std::optional<int> row = backend::SelectionFromWrittenValue(value, count);
  // LB_SETCURSEL scrolls the entry into view; -1 clears the selection.
  SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(row.value_or(-1)), 0);
}

PictureBytes ReadUnitProperty(UnitRef unit, BackgroundPictureProperty) {
  return Runtime::Get().WindowOf(unit).Box(unit.unit).Engine().BackgroundPicture();
}

void WriteUnitProperty(UnitRef unit, BackgroundPictureProperty, ByteView value) {
  win32::BoxWindow& box = Runtime::Get().WindowOf(unit).Box(unit.unit);
  box.Engine().SetBackgroundPicture(value);
  // The new picture may move the box's next due time, so the timer is set again once the engine
  // has it.
  box.Driver().Rearm();
}

bool SetWindowShape(UnitRef windowRef, ByteView bytes, std::optional<Colour> transparent) {
  LoadedWindow& window = Runtime::Get().WindowOf(windowRef);
  RECT outer;
  // A window region is measured from the corner of the outer rectangle, frame included, so the
  // shape is made for the outer size and not the client area.
  GetWindowRect(window.hwnd(), &outer);
  std::optional<std::vector<anim::Rect>> runs =
      backend::FaceShapeRuns(bytes, transparent, outer.right - outer.left, outer.bottom - outer.top);
  // No value leaves the window's shape as it was; an empty list is a valid result and goes on to
  // become an empty region.
  if (!runs) return false;
  // One region from all the runs at once; an empty one shows nothing.
  std::vector<std::uint8_t> data(sizeof(RGNDATAHEADER) + runs->size() * sizeof(RECT));
  // The buffer holds the 32-byte header and then 16 bytes for each rectangle, so 3 runs take 80
  // bytes.
  auto* region = reinterpret_cast<RGNDATA*>(data.data());
  region->rdh.dwSize = sizeof(RGNDATAHEADER);
  region->rdh.iType = RDH_RECTANGLES;
  region->rdh.nCount = static_cast<DWORD>(runs->size());
  region->rdh.nRgnSize = static_cast<DWORD>(runs->size() * sizeof(RECT));
  RECT bounds{0, 0, 0, 0};
  auto* rects = reinterpret_cast<RECT*>(region->Buffer);
  for (size_t i = 0; i < runs->size(); ++i) {
    const anim::Rect& run = (*runs)[i];
    rects[i] = RECT{run.left, run.top, run.right, run.bottom};
    // The bounds start at the origin and only grow, with the top left at 0: runs {5,2,9,3} and
    // {4,3,12,4} give {0,0,12,4}.
    bounds.left = std::min<LONG>(bounds.left, run.left);
    bounds.right = std::max<LONG>(bounds.right, run.right);
    bounds.bottom = std::max<LONG>(bounds.bottom, run.bottom);
  }
  region->rdh.rcBound = bounds;
  HRGN shape = runs->empty() ? CreateRectRgn(0, 0, 0, 0)
                             : ExtCreateRegion(nullptr, static_cast<DWORD>(data.size()), region);
  if (!shape) return false;
  // The system owns the region from here on.
  SetWindowRgn(window.hwnd(), shape, TRUE);
  return true;
}

}  // namespace platform
