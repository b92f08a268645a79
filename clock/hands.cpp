// The hands follow the local time; the second hand's rotation brings the
// clock back here about once a minute, and the full hour shows the chime.
#include "clock/globals.h"
#include "clock/handlers.h"
#include "forms/form_ids.h"

namespace skinclock {

using namespace platform;
using namespace forms;

namespace {

constexpr double kHourFactor = 30.0;
constexpr double kMinuteToHourFactor = 0.5;
constexpr double kMinuteSecondFactor = 6.0;
constexpr int kChimeLeft = 56;
constexpr int kChimeTop = 96;
constexpr int kRotationStep = 6;
constexpr int kRotationInterval = 1000;
constexpr int kRotationDuration = 60000;

bool StartSecondHandRotation() {
  return AutoRotateObject(FaceBox, SecondHandId, kRotationStep, kRotationInterval, std::nullopt, kRotationDuration);
}

}  // namespace

void UpdateHands(int) {
  DateTime now = Now();
  int hour = GetHour(now);
  int minute = GetMinute(now);
  int second = GetSecond(now);
  // Not folded here: an afternoon hour passes 360 or more, and the box
  // takes angles modulo 360.
  SetObjectAngle(FaceBox, HourHandId, static_cast<int>(hour * kHourFactor + minute * kMinuteToHourFactor));
  SetObjectAngle(FaceBox, MinuteHandId, static_cast<int>(minute * kMinuteSecondFactor));
  SetObjectAngle(FaceBox, SecondHandId, static_cast<int>(second * kMinuteSecondFactor));
  if (minute == 0 && ReadUnitProperty(HourlyChimeItem, Checked) == 1)
    CreateObject(FaceBox, ChimeTemplate, kChimeLeft, kChimeTop, true);
  // Refused only when the second hand has no picture: then no rotation
  // exists, no end event will come, and only a later skin can restart the
  // cycle.
  HandCycleStopped = !StartSecondHandRotation();
}

void RestartStoppedHands() {
  if (!HandCycleStopped) return;
  // The box refuses a rotation on a hand without a picture, so this one
  // tells whether the skin gave the second hand one; UpdateHands then puts
  // the hands on the time and replaces it.
  if (!StartSecondHandRotation()) return;
  UpdateHands(0);
}

}  // namespace skinclock
