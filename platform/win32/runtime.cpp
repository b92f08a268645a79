#include "platform/win32/runtime.h"

#include "platform/backend/program_check.h"
#include "platform/backend/unit_lookup.h"
#include "platform/backend/window_logic.h"
#include "platform/core/fatal.h"
#include "platform/core/os/os.h"
#include "platform/core/paths.h"
#include "platform/program.h"
#include "platform/win32/box_window.h"
#include "platform/win32/fatal_box.h"
#include "platform/win32/loaded_window.h"

namespace platform::win32 {
namespace {

// The program's icon resource (resources.rc).
constexpr int kProgramIcon = 1;

void RegisterClasses(HINSTANCE instance) {
  WNDCLASSEXW window{};
  window.cbSize = sizeof window;
  window.lpfnWndProc = LoadedWindow::Procedure;
  window.hInstance = instance;
  window.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  // A window without an icon of its own shows the program's.
  window.hIcon = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(kProgramIcon), IMAGE_ICON,
                                               GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), 0));
  window.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(kProgramIcon), IMAGE_ICON,
                                                 GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
  window.lpszClassName = kWindowClass;
  RegisterClassExW(&window);

  WNDCLASSEXW box{};
  box.cbSize = sizeof box;
  box.lpfnWndProc = BoxWindow::Procedure;
  box.hInstance = instance;
  box.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  box.lpszClassName = kBoxClass;
  RegisterClassExW(&box);
}

}  // namespace

Runtime& Runtime::Get() {
  static Runtime runtime;
  return runtime;
}

void Runtime::Init(HINSTANCE instance) {
  instance_ = instance;
  os::SystemPath programDir = os::ProgramDirectory();
  // The clock builds every path from the program directory; a failed change
  // of the current directory costs nothing.
  os::ChangeDirectory(programDir);
  RecordProgramDirectory(std::move(programDir));
  RegisterClasses(instance);
  SetFatalBoxPresenter(ShowFatalBox);
  backend::CheckRegisteredProgram();
}

const form::WindowDefinition* Runtime::Definition(int windowId) const { return backend::FindDefinition(windowId); }

LoadedWindow* Runtime::Window(int windowId) const {
  auto it = windows_.find(windowId);
  return it == windows_.end() ? nullptr : it->second.get();
}

LoadedWindow& Runtime::WindowOf(UnitRef unit) const { return backend::LoadedOrFatal(Window(unit.window)); }

std::vector<LoadedWindow*> Runtime::Windows() const {
  std::vector<LoadedWindow*> all;
  for (const auto& [id, w] : windows_) all.push_back(w.get());
  return all;
}

LoadedWindow* Runtime::Load(int windowId) {
  const form::WindowDefinition* def = Definition(windowId);
  if (!def) return nullptr;
  if (LoadedWindow* loaded = Window(windowId)) return loaded;  // one instance per definition
  // A window loaded while another is active belongs to it: it stays above
  // it, and a modal one keeps it disabled.
  HWND owner = GetActiveWindow();
  if (!LoadedWindow::FromHwnd(owner)) owner = nullptr;
  auto window = std::make_unique<LoadedWindow>(*def, owner);
  if (!window->hwnd()) return nullptr;
  LoadedWindow* raw = window.get();
  windows_[windowId] = std::move(window);
  return raw;
}

void Runtime::Forget(LoadedWindow* window) {
  for (auto it = windows_.begin(); it != windows_.end(); ++it) {
    if (it->second.get() == window) {
      gone_.push_back(std::move(it->second));
      windows_.erase(it);
      break;
    }
  }
  if (windows_.empty() && inLoop_) PostQuitMessage(0);
}

bool Runtime::PumpOne() {
  MSG msg;
  if (GetMessageW(&msg, nullptr, 0, 0) <= 0) {
    PostQuitMessage(static_cast<int>(msg.wParam));  // for the loop outside this one
    return false;
  }
  // Esc closes a window whose definition says so; no unit of the clock
  // takes the key for itself. A disabled window takes no keys.
  if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) {
    LoadedWindow* window = LoadedWindow::FromHwnd(GetAncestor(msg.hwnd, GA_ROOT));
    if (window && window->EscCloses() && IsWindowEnabled(window->hwnd())) {
      window->Destroy();
      return true;
    }
  }
  TranslateMessage(&msg);
  ++pumpDepth_;
  DispatchMessageW(&msg);
  --pumpDepth_;
  // Windows that went are deleted where no handler of theirs is running:
  // between two messages of the outermost loop.
  if (pumpDepth_ == 0 && !gone_.empty()) gone_.clear();
  return true;
}

void Runtime::RunLoop() {
  if (windows_.empty()) return;
  inLoop_ = true;
  while (PumpOne()) {
  }
  inLoop_ = false;
  gone_.clear();
}

}  // namespace platform::win32
