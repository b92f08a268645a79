// The whole start-up of the clock, run while the main window is created.
#include "clock/globals.h"
#include "clock/handlers.h"
#include "clock/literals.h"
#include "forms/form_ids.h"

namespace skinclock {

using namespace platform;
using namespace forms;

void OnMainWindowCreated() {
  ProgramDir = GetProgramDir();
  // Every path of the clock is ProgramDir followed by a relative path.
  if (!EndsWithBackslash(ProgramDir)) ProgramDir = Join({ProgramDir, kBackslash});
  LoadSettings();
  MoveUnit(MainWindow, std::nullopt, std::nullopt, 300, 300);
  HourHandId = CreateObject(FaceBox, HourHandTemplate, 0, 0, true);
  MinuteHandId = CreateObject(FaceBox, MinuteHandTemplate, 0, 0, true);
  SecondHandId = CreateObject(FaceBox, SecondHandTemplate, 0, 0, true);
  LoadSkin(FaceBox, HourHandId, MinuteHandId, SecondHandId);
  UpdateHands(0);
}

}  // namespace skinclock
