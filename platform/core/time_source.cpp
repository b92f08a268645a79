/*
 * Sends the platform's time requests to one replaceable source and does the calendar arithmetic
 * for the manual one. ManualTimeSource keeps local time as milliseconds since 1970: ToWallMs makes
 * that count from the start date, and CivilFromSeconds turns it back into a date.
 */
#include "platform/core/time_source.h"

#include "platform/core/os/os.h"

namespace platform {
namespace {

class SystemTimeSource : public TimeSource {
 public:
  std::int64_t BoxMilliseconds() override { return os::BoxMilliseconds(); }
  DateTime LocalNow() override { return os::LocalNow(); }
};

SystemTimeSource g_system;
TimeSource* g_source = &g_system;

// Civil dates and days since 1970-01-01 in the proleptic Gregorian calendar,
// worked out here rather than by the C library so that every system gets the
// same answer (and out-of-range fields carry over as they would on a clock).
std::int64_t DaysFromCivil(std::int64_t y, std::int64_t m, std::int64_t d) {
  // Carries months outside 1 to 12 into the year: month 14 becomes February of the next year,
  // month 0 December of the one before.
  y += (m > 0 ? (m - 1) / 12 : (m - 12) / 12);
  m = ((m - 1) % 12 + 12) % 12 + 1;
  // Years are counted from March, so a leap day falls at the end of its year.
  y -= m <= 2;
  std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  std::int64_t yoe = y - era * 400;
  std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

DateTime CivilFromSeconds(std::int64_t secs) {
  // Rounds down, as plain division would round towards zero: -1 second is day -1 with 86399
  // seconds left, 23:59:59.
  std::int64_t days = secs >= 0 ? secs / 86400 : (secs - 86399) / 86400;
  std::int64_t rest = secs - days * 86400;
  days += 719468;
  std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  std::int64_t doe = days - era * 146097;
  std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  std::int64_t mp = (5 * doy + 2) / 153;
  std::int64_t d = doy - (153 * mp + 2) / 5 + 1;
  // Month 0 here is March; 10 and 11 are January and February, which belong to the next calendar
  // year.
  std::int64_t m = mp < 10 ? mp + 3 : mp - 9;
  std::int64_t y = yoe + era * 400 + (m <= 2);
  return {static_cast<int>(y), static_cast<int>(m), static_cast<int>(d), static_cast<int>(rest / 3600),
          static_cast<int>(rest / 60 % 60), static_cast<int>(rest % 60)};
}

std::int64_t ToWallMs(const DateTime& t) {
  std::int64_t days = DaysFromCivil(t.year, t.month, t.day);
  return ((days * 24 + t.hour) * 60 + t.minute) * 60000 + std::int64_t{t.second} * 1000;
}

}  // namespace

TimeSource& CurrentTimeSource() { return *g_source; }
// The source is not owned: it must outlive its time in force.
void SetTimeSource(TimeSource* source) { g_source = source ? source : &g_system; }

ManualTimeSource::ManualTimeSource(DateTime localStart, std::int64_t boxStartMs)
    : boxMs_(boxStartMs), localMs_(ToWallMs(localStart)) {}

DateTime ManualTimeSource::LocalNow() {
  return CivilFromSeconds(localMs_ >= 0 ? localMs_ / 1000 : (localMs_ - 999) / 1000);
}

DateTime Now() { return CurrentTimeSource().LocalNow(); }
int GetHour(const DateTime& t) { return t.hour; }
int GetMinute(const DateTime& t) { return t.minute; }
int GetSecond(const DateTime& t) { return t.second; }

}  // namespace platform
