// The box's milliseconds and the local time on Windows.
#include "platform/core/os/win32/windows_api.h"

#include "platform/core/os/os.h"

namespace platform::os {

std::int64_t BoxMilliseconds() {
  // The tick count goes on while the machine sleeps, so a rotation timed in
  // it is overdue at once after a resume.
  return static_cast<std::int64_t>(::GetTickCount64());
}

DateTime LocalNow() {
  SYSTEMTIME now{};
  ::GetLocalTime(&now);  // daylight saving applied by the system
  return {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond};
}

}  // namespace platform::os
