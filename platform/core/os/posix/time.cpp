// The box's milliseconds and the local time on POSIX.
#include <ctime>

#include "platform/core/os/os.h"

namespace platform::os {

std::int64_t BoxMilliseconds() {
  // CLOCK_BOOTTIME goes on while the machine sleeps (CLOCK_MONOTONIC stops),
  // so a rotation timed in it is overdue at once after a resume.
  timespec ts{};
  if (::clock_gettime(CLOCK_BOOTTIME, &ts) != 0) ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

DateTime LocalNow() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  ::localtime_r(&now, &tm);  // daylight saving applied by the C library
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

}  // namespace platform::os
