// The values that live for the whole run.
#pragma once
#include <cstdint>

#include "clock/picture_button.h"
#include "platform/platform.h"

namespace skinclock {

extern platform::Text ProgramDir;  // ends in "\" once set
extern platform::Text SkinName;    // absent counts as ""
extern std::int32_t HourlyChime;   // as read from and written to the settings
extern platform::ObjectId HourHandId;
extern platform::ObjectId MinuteHandId;
extern platform::ObjectId SecondHandId;
extern bool HandCycleStopped;  // the second hand's rotation was refused: none runs
extern platform::Owned<PictureButton> OkButton;
extern platform::ObjectId OkButtonId;

}  // namespace skinclock
