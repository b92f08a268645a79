#include "platform/core/time_source.h"

#include <ctime>

namespace platform {
namespace {

class SystemTimeSource : public TimeSource {
 public:
  std::int64_t BoxMilliseconds() override {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
  }
  DateTime LocalNow() override {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);  // daylight saving applied by the C library
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
  }
};

SystemTimeSource g_system;
TimeSource* g_source = &g_system;

std::int64_t ToWallMs(const DateTime& t) {
  std::tm tm{};
  tm.tm_year = t.year - 1900;
  tm.tm_mon = t.month - 1;
  tm.tm_mday = t.day;
  tm.tm_hour = t.hour;
  tm.tm_min = t.minute;
  tm.tm_sec = t.second;
  return static_cast<std::int64_t>(timegm(&tm)) * 1000;
}

}  // namespace

TimeSource& CurrentTimeSource() { return *g_source; }
void SetTimeSource(TimeSource* source) { g_source = source ? source : &g_system; }

ManualTimeSource::ManualTimeSource(DateTime localStart, std::int64_t boxStartMs)
    : boxMs_(boxStartMs), localMs_(ToWallMs(localStart)) {}

void ManualTimeSource::SetLocal(DateTime local) { localMs_ = ToWallMs(local); }

DateTime ManualTimeSource::LocalNow() {
  std::int64_t secs = localMs_ >= 0 ? localMs_ / 1000 : (localMs_ - 999) / 1000;
  std::time_t t = static_cast<std::time_t>(secs);
  std::tm tm{};
  gmtime_r(&t, &tm);
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

DateTime Now() { return CurrentTimeSource().LocalNow(); }
int GetHour(const DateTime& t) { return t.hour; }
int GetMinute(const DateTime& t) { return t.minute; }
int GetSecond(const DateTime& t) { return t.second; }

}  // namespace platform
