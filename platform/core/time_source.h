// Where the platform gets its time: the animation box's milliseconds and the
// local time. Tests install a manual source and run days in milliseconds.
#pragma once
#include <cstdint>

#include "platform/core/date_time.h"

namespace platform {

class TimeSource {
 public:
  virtual ~TimeSource() = default;
  // Milliseconds that never go back, suspended time included; 64 bits, so
  // nothing wraps.
  virtual std::int64_t BoxMilliseconds() = 0;
  virtual DateTime LocalNow() = 0;
  // True when time only moves when a test says so.
  virtual bool IsManual() const { return false; }
};

// The source in force; the system's clocks unless a test replaced them.
TimeSource& CurrentTimeSource();
// Replaces the source; null restores the system's.
void SetTimeSource(TimeSource* source);

// A source that moves only by Advance: the box time and the local time move
// together, millisecond for millisecond; ShiftLocal moves the local time
// alone (the system clock set by hand, daylight saving).
class ManualTimeSource : public TimeSource {
 public:
  explicit ManualTimeSource(DateTime localStart, std::int64_t boxStartMs = 1000);
  std::int64_t BoxMilliseconds() override { return boxMs_; }
  DateTime LocalNow() override;
  bool IsManual() const override { return true; }

  void Advance(std::int64_t ms) {
    boxMs_ += ms;
    localMs_ += ms;
  }
  void SetBoxMilliseconds(std::int64_t ms) {
    localMs_ += ms - boxMs_;
    boxMs_ = ms;
  }
  // Moves the local time alone by `ms` (a fraction of a second at start).
  void ShiftLocal(std::int64_t ms) { localMs_ += ms; }

 private:
  std::int64_t boxMs_;
  std::int64_t localMs_;  // milliseconds since 1970 in local wall-clock terms
};

// The platform operations of the clock on local time.
DateTime Now();
int GetHour(const DateTime& t);
int GetMinute(const DateTime& t);
int GetSecond(const DateTime& t);

}  // namespace platform
