// The Qt side of the platform: the application, the loaded windows and the
// message loop.
#pragma once
#include <QPointer>
#include <map>
#include <memory>
#include <string>

#include "platform/platform.h"
#include "platform/window_definition.h"

class QApplication;

namespace platform::qt {

class LoadedWindow;

class Runtime {
 public:
  static Runtime& Get();

  void Init();
  bool HasDisplay() const { return app_ != nullptr; }

  const form::WindowDefinition* Definition(int windowId) const;
  const form::HandlerEntry* Handler(std::string_view name) const;

  // The loaded window with that id, or null.
  LoadedWindow* Window(int windowId) const;
  // The loaded window of a unit; fatal when it is not loaded.
  LoadedWindow& WindowOf(UnitRef unit) const;

  LoadedWindow* Load(int windowId);
  void Forget(LoadedWindow* window);
  bool AnyWindowLoaded() const { return !windows_.empty(); }

  void RunLoop();
  void OverrideProgramDir(std::string dir) { programDirOverride_ = std::move(dir); }

 private:
  QApplication* app_ = nullptr;
  std::map<int, QPointer<LoadedWindow>> windows_;
  bool inLoop_ = false;
  std::string programDirOverride_;
};

// The platform's fatal messages, in GBK.
inline constexpr std::string_view kStartWindowFailed =
    "\xD4\xD8\xC8\xEB\xC6\xF4\xB6\xAF\xB4\xB0\xBF\xDA\xCA\xA7\xB0\xDC";  // 载入启动窗口失败
inline constexpr std::string_view kDefinitionsBroken =
    "\xD4\xD8\xC8\xEB\xB4\xB0\xBF\xDA\xC4\xA3\xB0\xE5\xCA\xFD\xBE\xDD\xB6\xCE\xB3\xF6\xB4\xED!";  // 载入窗口模板数据段出错!
inline constexpr std::string_view kWindowNotLoaded =
    "\xD6\xB8\xB6\xA8\xB4\xB0\xBF\xDA\xC9\xD0\xCE\xB4\xD4\xD8\xC8\xEB";  // 指定窗口尚未载入
inline constexpr std::string_view kUnitWindowNotLoaded =
    "\xCE\xB4\xD4\xD8\xC8\xEB\xD3\xFB\xB7\xC3\xCE\xCA\xB4\xB0\xBF\xDA\xD7\xE9\xBC\xFE\xCB\xF9\xD4\xDA"
    "\xB5\xC4\xB4\xB0\xBF\xDA";  // 未载入欲访问窗口组件所在的窗口

// Called by RunProgram before the program's start routine.
void SetCommandLine(int argc, char** argv);

}  // namespace platform::qt
