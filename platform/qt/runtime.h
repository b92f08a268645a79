// The Qt side of the platform: the application, the loaded windows and the
// message loop.
#pragma once
#include <QPointer>
#include <map>
#include <memory>
#include <string>

#include "platform/backend/fatal_messages.h"
#include "platform/platform.h"
#include "platform/window_definition.h"

class QApplication;

namespace platform::qt {

class LoadedWindow;

class Runtime {
 public:
  static Runtime& Get();

  void Init();

  const form::WindowDefinition* Definition(int windowId) const;

  // The loaded window with that id, or null.
  LoadedWindow* Window(int windowId) const;
  // The loaded window of a unit; fatal when it is not loaded.
  LoadedWindow& WindowOf(UnitRef unit) const;

  LoadedWindow* Load(int windowId);
  void Forget(LoadedWindow* window);

  void RunLoop();
  void OverrideProgramDir(std::string dir) { programDirOverride_ = std::move(dir); }

 private:
  QApplication* app_ = nullptr;
  std::map<int, QPointer<LoadedWindow>> windows_;
  bool inLoop_ = false;
  std::string programDirOverride_;
};

using backend::kDefinitionsBroken;
using backend::kStartWindowFailed;
using backend::kUnitWindowNotLoaded;
using backend::kWindowNotLoaded;

// Called by RunProgram before the program's start routine.
void SetCommandLine(int argc, char** argv);

}  // namespace platform::qt
