// The Win32 side of the platform: the window classes, the loaded windows
// and the message loop.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend/fatal_messages.h"
#include "platform/platform.h"
#include "platform/win32/win32_api.h"
#include "platform/window_definition.h"

namespace platform::win32 {

class LoadedWindow;

// Posted to a loaded window: a menu item was chosen (wParam: its unit id),
// and the close request of DestroyUnit.
inline constexpr UINT kMenuItemClicked = WM_APP + 1;
inline constexpr UINT kCloseRequested = WM_APP + 2;

inline constexpr wchar_t kWindowClass[] = L"SkinClockWindow";
inline constexpr wchar_t kBoxClass[] = L"SkinClockBox";

class Runtime {
 public:
  static Runtime& Get();

  void Init(HINSTANCE instance);
  HINSTANCE Instance() const { return instance_; }

  const form::WindowDefinition* Definition(int windowId) const;
  // The loaded window with that id, or null.
  LoadedWindow* Window(int windowId) const;
  // The loaded window of a unit; fatal when it is not loaded.
  LoadedWindow& WindowOf(UnitRef unit) const;
  std::vector<LoadedWindow*> Windows() const;

  LoadedWindow* Load(int windowId);
  // The window is gone: it leaves the loaded set now and is deleted once no
  // handler can be using it any more.
  void Forget(LoadedWindow* window);

  void RunLoop();
  // Waits for and delivers one message; false once the quit request came
  // (it is posted again for the outer loop).
  bool PumpOne();

 private:
  HINSTANCE instance_ = nullptr;
  std::map<int, std::unique_ptr<LoadedWindow>> windows_;
  std::vector<std::unique_ptr<LoadedWindow>> gone_;
  bool inLoop_ = false;
  int pumpDepth_ = 0;
};

using backend::kDefinitionsBroken;
using backend::kStartWindowFailed;
using backend::kUnitWindowNotLoaded;
using backend::kWindowNotLoaded;

}  // namespace platform::win32
