// A moment of local time, to whole seconds.
#pragma once

namespace platform {

struct DateTime {
  int year = 1970, month = 1, day = 1;
  int hour = 0, minute = 0, second = 0;
};

}  // namespace platform
