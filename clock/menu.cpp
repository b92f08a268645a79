// The face's right button and the popup menu's commands.
#include "clock/globals.h"
#include "clock/handlers.h"
#include "forms/form_ids.h"

namespace skinclock {

using namespace platform;
using namespace forms;

void OnFaceRightButtonUp(int) { PopupMenu(MainWindow, HiddenMenu); }

void OnMenuHourlyChime() {
  int tick = ReadUnitProperty(HourlyChimeItem, Checked);
  WriteUnitProperty(HourlyChimeItem, Checked, (tick & 1) ^ 1);
  int now = ReadUnitProperty(HourlyChimeItem, Checked);
  HourlyChime = now == 1 ? 1 : 0;
  SaveSettings();
}

void OnMenuExit() { EndProgram(0); }

}  // namespace skinclock
