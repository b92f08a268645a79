/*
 * Gives the run-long values their storage: the ids start at 0, and OkButton gets its object in
 * InitGlobals.
 */
#include "clock/globals.h"

namespace skinclock {

platform::Text ProgramDir;
platform::Text SkinName;
std::int32_t HourlyChime = 0;
platform::ObjectId HourHandId = 0;
platform::ObjectId MinuteHandId = 0;
platform::ObjectId SecondHandId = 0;
bool HandCycleStopped = false;
platform::Owned<PictureButton> OkButton;
platform::ObjectId OkButtonId = 0;

}  // namespace skinclock
