// A window built from its definition, with its units.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend/unit_records.h"
#include "platform/platform.h"
#include "platform/win32/win32_api.h"
#include "platform/win32/window_procedure.h"
#include "platform/window_definition.h"

namespace platform::win32 {

class BoxWindow;

using backend::MenuItemState;

// A LISTBOX child and the exact GBK bytes of its entries, so that a name
// reads back as it was given whatever the wide form made of it.
struct ListBoxUnit {
  HWND hwnd = nullptr;
  std::vector<std::string> entries;
};

class LoadedWindow {
 public:
  LoadedWindow(const form::WindowDefinition& definition, HWND owner);
  ~LoadedWindow();
  LoadedWindow(const LoadedWindow&) = delete;
  LoadedWindow& operator=(const LoadedWindow&) = delete;

  int id() const { return definition_.id; }
  HWND hwnd() const { return hwnd_; }
  const form::WindowDefinition& definition() const { return definition_; }
  static LoadedWindow* FromHwnd(HWND hwnd);

  // Units by id; each fatal when the id names no unit of that type.
  BoxWindow& Box(int unitId);
  ListBoxUnit& List(int unitId);
  MenuItemState& MenuItem(int unitId);
  const form::UnitDefinition& ObjectTemplate(int unitId);
  HWND UnitWindow(int unitId);

  // Runs the handler bound to (unit, event), if any.
  void DispatchEvent(int unitId, form::Event event, int a = 0, int b = 0);

  void ShowFirstTime();
  void SetOuterSize(int width, int height);

  // DragAnywhere: a left press starts the system's move of the window.
  bool DragAnywhere() const { return definition_.options.dragAnywhere; }
  void StartMove();
  bool EscCloses() const { return definition_.options.escCloses; }

  // Modal use: the windows disabled while this one is open; enabled again
  // (and the first of them activated) when it goes.
  void DisableOthersWhileOpen(std::vector<HWND> others) { disabledOthers_ = std::move(others); }
  // Posts the close request; the window goes once the caller has returned.
  void RequestClose();
  // Ends the window now.
  void Destroy();
  bool Destroyed() const { return destroyed_; }

  // The window class's procedure (window_procedure.h).
  static constexpr WNDPROC Procedure = ObjectWindowProcedure<LoadedWindow>;

 private:
  friend LRESULT CALLBACK ObjectWindowProcedure<LoadedWindow>(HWND, UINT, WPARAM, LPARAM);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  void BuildUnits();

  const form::WindowDefinition& definition_;
  HWND hwnd_ = nullptr;
  std::map<int, std::unique_ptr<BoxWindow>> boxes_;
  std::map<int, ListBoxUnit> lists_;
  backend::UnitRecords records_;
  std::vector<HWND> disabledOthers_;
  bool destroyed_ = false;
  bool closeRequested_ = false;
};

}  // namespace platform::win32
