// The animation box operations: the engine of the named box, then a re-arm
// of its timer, since every change may move its next due time.
#include "platform/core/time_source.h"
#include "platform/platform.h"
#include "platform/win32/box_window.h"
#include "platform/win32/loaded_window.h"
#include "platform/win32/runtime.h"

namespace platform {
namespace {

win32::BoxWindow& BoxOf(UnitRef box) { return win32::Runtime::Get().WindowOf(box).Box(box.unit); }
std::int64_t BoxNow() { return CurrentTimeSource().BoxMilliseconds(); }

}  // namespace

ObjectId CreateObject(UnitRef box, UnitRef objectTemplate, int left, int top, bool visible) {
  win32::BoxWindow& unit = BoxOf(box);
  const form::UnitDefinition& tmpl =
      win32::Runtime::Get().WindowOf(objectTemplate).ObjectTemplate(objectTemplate.unit);
  ObjectId id = unit.Engine().CreateObject(tmpl.object, left, top, visible, BoxNow());
  unit.Driver().Rearm();
  return id;
}

void SetObjectPicture(UnitRef box, ObjectId object, ByteView picture, std::optional<Colour> transparent) {
  win32::BoxWindow& unit = BoxOf(box);
  // kNoTransparentColour (-1) means none, as an omitted colour does.
  if (transparent && *transparent == anim::kNoTransparentColour) transparent.reset();
  unit.Engine().SetObjectPicture(object, picture, transparent, BoxNow());
  unit.Driver().Rearm();
}

void SetObjectAngle(UnitRef box, ObjectId object, int degrees) {
  BoxOf(box).Engine().SetObjectAngle(object, degrees);
}

bool AutoRotateObject(UnitRef box, ObjectId object, int step, int interval, std::optional<int> total,
                      std::optional<int> duration) {
  win32::BoxWindow& unit = BoxOf(box);
  bool accepted = unit.Engine().AutoRotateObject(object, step, interval, total, duration, BoxNow());
  unit.Driver().Rearm();
  return accepted;
}

bool ObjectExists(UnitRef box, ObjectId object) { return BoxOf(box).Engine().ObjectExists(object); }

}  // namespace platform
