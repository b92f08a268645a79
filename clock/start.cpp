// Program start, the globals and the end.
#include "clock/globals.h"
#include "clock/handlers.h"
#include "forms/form_ids.h"
#include "platform/entry.h"

namespace skinclock {

using namespace platform;

void InitGlobals() {
  // An empty button: no pictures and no box until the chooser binds it.
  OkButton.Create();
}

void CleanupGlobals() {
  ProgramDir = Text();
  SkinName = Text();
  OkButton->Destroy();
  OkButton.Release();
}

}  // namespace skinclock

std::int32_t StartProgram() {
  using namespace skinclock;
  platform::InitRuntime();
  InitGlobals();
  platform::SetCleanupRoutine(CleanupGlobals);
  platform::LoadStartWindow(forms::kMainWindowId);
  platform::RunMessageLoop();
  return 0;
}
