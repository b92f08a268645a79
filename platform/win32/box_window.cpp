/*
 * Hosts one animation box in a child window. Mouse and timer messages go to the driver, which
 * answers through the BoxHost overrides: events pass to the owning window, changed areas are
 * invalidated and the next wait is armed. Painting pulls the composed pixels from the engine and
 * copies only the areas that need it.
 */
#include "platform/win32/box_window.h"

#include <vector>

#include "platform/backend/window_logic.h"
#include "platform/win32/loaded_window.h"
#include "platform/win32/runtime.h"

namespace platform::win32 {
namespace {

constexpr UINT_PTR kBoxTimer = 1;

anim::Colour ButtonFaceColour() { return static_cast<anim::Colour>(GetSysColor(COLOR_BTNFACE)); }

// The cast through short keeps the sign: a point just left of the box arrives as 0xFFFF and must
// read as -1, not 65535.
int PointX(LPARAM lParam) { return static_cast<short>(LOWORD(lParam)); }
int PointY(LPARAM lParam) { return static_cast<short>(HIWORD(lParam)); }

}  // namespace

// The driver receives this object before hwnd_ is created, so any area or timer request made that
// early meets the null checks in InvalidateArea and ArmTimer.
BoxWindow::BoxWindow(LoadedWindow& window, const form::UnitDefinition& unit)
    : window_(window),
      unitId_(unit.id),
      watchesLeave_(backend::IsBound(window.definition(), unit.id, form::Event::EnterObject) ||
                    backend::IsBound(window.definition(), unit.id, form::Event::LeaveObject)),
      driver_(unit, ButtonFaceColour(), *this) {
  DWORD style = WS_CHILD | WS_CLIPSIBLINGS;
  if (unit.box.visible) style |= WS_VISIBLE;
  if (unit.tabStop) style |= WS_TABSTOP;
  hwnd_ = CreateWindowExW(0, kBoxClass, L"", style, unit.left, unit.top, unit.width, unit.height, window.hwnd(),
                          reinterpret_cast<HMENU>(static_cast<INT_PTR>(unit.id)), Runtime::Get().Instance(), this);
}

BoxWindow::~BoxWindow() {
  driver_.Stop();
  // The parent may already have destroyed this child window. Otherwise the stored pointer is
  // cleared first, so the messages DestroyWindow sends do not find a half-destroyed object.
  if (hwnd_ && IsWindow(hwnd_)) {
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
  }
}

void BoxWindow::Stop() { driver_.Stop(); }

LRESULT BoxWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND:
      return 1;  // every pixel comes from the composed image
    case WM_PAINT:
      Paint();
      return 0;
    case WM_TIMER:
      if (wParam == kBoxTimer) {
        // A Win32 timer repeats until killed. Killing it before the pass, not after, keeps a timer
        // that the pass itself arms.
        KillTimer(hwnd_, kBoxTimer);
        driver_.RunTimerPass();
      }
      return 0;
    case WM_MOUSEMOVE:
      // A leave request is used up by one WM_MOUSELEAVE, so the first move after each leave asks
      // again. If the request fails, the flag stays false and the next move retries.
      if (watchesLeave_ && !trackingLeave_) {
        TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, hwnd_, 0};
        trackingLeave_ = TrackMouseEvent(&track) != FALSE;
      }
      driver_.PointerMoved(PointX(lParam), PointY(lParam), (wParam & MK_LBUTTON) != 0);
      return 0;
    case WM_MOUSELEAVE:
      trackingLeave_ = false;
      driver_.PointerLeft();
      return 0;
    case WM_LBUTTONDOWN:
      // DragAnywhere: the press starts the window's move and is the move's.
      if (window_.DragAnywhere()) {
        // StartMove returns only when the system's move loop has ended, so the driver hears of the
        // press after the move.
        window_.StartMove();
        driver_.PressTakenByMove();
        return 0;
      }
      driver_.ButtonPressed(anim::Button::Left, PointX(lParam), PointY(lParam));
      return 0;
    case WM_RBUTTONDOWN:
      driver_.ButtonPressed(anim::Button::Right, PointX(lParam), PointY(lParam));
      return 0;
    case WM_LBUTTONUP:
      driver_.ButtonReleased(anim::Button::Left, PointX(lParam), PointY(lParam));
      return 0;
    case WM_RBUTTONUP:
      driver_.ButtonReleased(anim::Button::Right, PointX(lParam), PointY(lParam));
      return 0;
    default:
      return DefWindowProcW(hwnd_, message, wParam, lParam);
  }
}

void BoxWindow::Paint() {
  // The update region's own rectangles, not their bounding box: a second
  // hand's step and a chime frame far apart paint only themselves.
  std::vector<RECT> areas;
  // The region must be read before BeginPaint, which validates it and leaves it empty.
  HRGN update = CreateRectRgn(0, 0, 0, 0);
  if (update && GetUpdateRgn(hwnd_, update, FALSE) > NULLREGION) {
    // The first call only reports the size needed; the second fills the buffer.
    DWORD size = GetRegionData(update, 0, nullptr);
    std::vector<std::uint8_t> data(size);
    auto* region = reinterpret_cast<RGNDATA*>(data.data());
    if (size && GetRegionData(update, size, region) == size) {
      const RECT* rects = reinterpret_cast<const RECT*>(region->Buffer);
      areas.assign(rects, rects + region->rdh.nCount);
    }
  }
  if (update) DeleteObject(update);
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd_, &ps);
  // Without a rectangle list, the bounding rectangle still gets painted.
  if (areas.empty()) areas.push_back(ps.rcPaint);
  for (const RECT& area : areas) PaintArea(dc, area);
  EndPaint(hwnd_, &ps);
}

void BoxWindow::PaintArea(HDC dc, const RECT& area) {
  anim::AnimationBox& box = driver_.Engine();
  const std::uint32_t* pixels = box.Pixels();  // decodes what waits, at the first look
  // Clipping to the image keeps the row pointer and the copy inside the pixel buffer.
  anim::Rect clip{std::max<int>(area.left, 0), std::max<int>(area.top, 0), std::min<int>(area.right, box.width()),
                  std::min<int>(area.bottom, box.height())};
  if (clip.empty()) return;
  // The engine's 0xFFRRGGBB pixels are a top-down 32-bit DIB as they are.
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = box.width();
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  backend::ForEachPaintStrip(clip, [&](const anim::Rect& strip) {
    // Each strip is described as a bitmap of its own, and the negative height marks it top-down.
    // With a box 200 pixels wide, a strip whose top is 10 starts at pixel 2000, which is why the
    // source row is 0 while the source x stays strip.left.
    info.bmiHeader.biHeight = -strip.height();
    const std::uint32_t* rows = pixels + static_cast<size_t>(strip.top) * box.width();
    SetDIBitsToDevice(dc, strip.left, strip.top, strip.width(), strip.height(), strip.left, 0, 0,
                      strip.height(), rows, &info, DIB_RGB_COLORS);
  });
}

void BoxWindow::RaiseBoxEvent(form::Event event, int a, int b) { window_.DispatchEvent(unitId_, event, a, b); }

void BoxWindow::InvalidateArea(const anim::Rect& area) {
  if (!hwnd_) return;
  RECT r{area.left, area.top, area.right, area.bottom};
  InvalidateRect(hwnd_, &r, FALSE);
}

// No value disarms the timer. The minimum is applied before the cast to unsigned, so an overdue,
// negative wait becomes the shortest one instead of a huge one; a wait of 3 becomes 10 ms.
void BoxWindow::ArmTimer(std::optional<std::int64_t> waitMs) {
  if (!hwnd_) return;
  if (!waitMs) {
    KillTimer(hwnd_, kBoxTimer);
    return;
  }
  // SetTimer replaces the one timer of the box; its shortest wait is
  // USER_TIMER_MINIMUM, and a pass due now runs at the next tick.
  auto wait = static_cast<UINT>(std::max<std::int64_t>(*waitMs, USER_TIMER_MINIMUM));
  SetTimer(hwnd_, kBoxTimer, wait, nullptr);
}

}  // namespace platform::win32
