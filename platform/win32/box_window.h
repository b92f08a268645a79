// The Win32 unit of an animation box: a child window that shows the
// composed image, feeds the mouse to the engine and keeps one timer armed
// for the engine's next due moment. SetTimer goes on firing inside menus,
// modal loops and window moves, so the box keeps its rhythm there.
#pragma once
#include <cstdint>
#include <optional>

#include "platform/backend/box_driver.h"
#include "platform/win32/win32_api.h"
#include "platform/win32/window_procedure.h"
#include "platform/window_definition.h"

namespace platform::win32 {

class LoadedWindow;

class BoxWindow : public backend::BoxHost {
 public:
  BoxWindow(LoadedWindow& window, const form::UnitDefinition& unit);
  ~BoxWindow() override;
  BoxWindow(const BoxWindow&) = delete;
  BoxWindow& operator=(const BoxWindow&) = delete;

  HWND hwnd() const { return hwnd_; }
  backend::BoxDriver& Driver() { return driver_; }
  anim::AnimationBox& Engine() { return driver_.Engine(); }
  void Stop();

  // The window class's procedure (window_procedure.h).
  static constexpr WNDPROC Procedure = ObjectWindowProcedure<BoxWindow>;

 private:
  friend LRESULT CALLBACK ObjectWindowProcedure<BoxWindow>(HWND, UINT, WPARAM, LPARAM);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  void Paint();
  void PaintArea(HDC dc, const RECT& area);

  // BoxHost
  void RaiseBoxEvent(form::Event event, int a, int b) override;
  void InvalidateArea(const anim::Rect& area) override;
  void ArmTimer(std::optional<std::int64_t> waitMs) override;

  LoadedWindow& window_;
  int unitId_;
  HWND hwnd_ = nullptr;
  // Only a box whose pointer coming and going a handler hears asks for the
  // leave: Wine polls the pointer every 400 ms while one is asked for.
  bool watchesLeave_ = false;
  bool trackingLeave_ = false;
  backend::BoxDriver driver_;
};

}  // namespace platform::win32
