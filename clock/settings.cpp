// The two settings in "配置.ini" beside the program.
#include "clock/globals.h"
#include "clock/handlers.h"
#include "clock/literals.h"
#include "forms/form_ids.h"

namespace skinclock {

using namespace platform;

// ProgramDir must already end in its backslash, since the file name is joined straight onto it.
void LoadSettings() {
  Text path = Join({ProgramDir, kSettingsFile});
  Text skin = ReadIniItem(path, kSettingsSection, kSkinNameKey, kDefaultSkinName);
  path = Text();
  SkinName = std::move(skin);

  path = Join({ProgramDir, kSettingsFile});
  Text chime = ReadIniItem(path, kSettingsSection, kHourlyChimeKey, kDefaultHourlyChime);
  path = Text();
  double number = ToNumber(chime);
  chime = Text();
  HourlyChime = ToInteger(number);

  // Any value but 0 ticks the item, while HourlyChime keeps the number read: a 5 shows a tick and
  // is saved as 5 again until the menu command changes it.
  WriteUnitProperty(forms::HourlyChimeItem, Checked, HourlyChime != 0 ? 1 : 0);
}

// Writes both settings whichever one changed, so callers update the globals first.
void SaveSettings() {
  Text path = Join({ProgramDir, kSettingsFile});
  WriteIniItem(path, kSettingsSection, kSkinNameKey, SkinName);
  path = Join({ProgramDir, kSettingsFile});
  Text chime = ToText(HourlyChime);
  WriteIniItem(path, kSettingsSection, kHourlyChimeKey, chime);
}

}  // namespace skinclock
