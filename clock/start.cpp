// Program start, the globals and the end.
#include "clock/globals.h"
#include "clock/handlers.h"
#include "clock/program.h"
#include "forms/form_ids.h"

namespace skinclock {

using namespace platform;

void InitGlobals() {
  // An empty button: no pictures and no box until the chooser binds it.
  OkButton.Create();
}

void CleanupGlobals() {
  ProgramDir = Text();
  SkinName = Text();
  HandCycleStopped = false;
  OkButton->Destroy();
  OkButton.Release();
}

std::int32_t StartProgram() {
  platform::InitRuntime();
  InitGlobals();
  platform::SetCleanupRoutine(CleanupGlobals);
  platform::LoadStartWindow(forms::kMainWindowId);
  platform::RunMessageLoop();
  return 0;
}

}  // namespace skinclock
