// The animation box operations: the engine of the named box, then a re-arm
// of its timer, since every change may move its next due time.
#include "platform/core/time_source.h"
#include "platform/platform.h"
#include "platform/qt/box_widget.h"
#include "platform/qt/loaded_window.h"
#include "platform/qt/runtime.h"

namespace platform {
namespace {

qt::BoxWidget& BoxOf(UnitRef box) { return qt::Runtime::Get().WindowOf(box).Box(box.unit); }
std::int64_t BoxNow() { return CurrentTimeSource().BoxMilliseconds(); }

}  // namespace

ObjectId CreateObject(UnitRef box, UnitRef objectTemplate, int left, int top, bool visible) {
  qt::BoxWidget& widget = BoxOf(box);
  const form::UnitDefinition& tmpl =
      qt::Runtime::Get().WindowOf(objectTemplate).ObjectTemplate(objectTemplate.unit);
  ObjectId id = widget.Engine().CreateObject(tmpl.object, left, top, visible, BoxNow());
  widget.Rearm();
  return id;
}

void SetObjectPicture(UnitRef box, ObjectId object, ByteView picture, std::optional<Colour> transparent) {
  qt::BoxWidget& widget = BoxOf(box);
  // kNoTransparentColour (-1) means none, as an omitted colour does.
  if (transparent && *transparent == anim::kNoTransparentColour) transparent.reset();
  widget.Engine().SetObjectPicture(object, picture, transparent, BoxNow());
  widget.Rearm();
}

void SetObjectAngle(UnitRef box, ObjectId object, int degrees) {
  BoxOf(box).Engine().SetObjectAngle(object, degrees);
}

bool AutoRotateObject(UnitRef box, ObjectId object, int step, int interval, std::optional<int> total,
                      std::optional<int> duration) {
  qt::BoxWidget& widget = BoxOf(box);
  bool accepted = widget.Engine().AutoRotateObject(object, step, interval, total, duration, BoxNow());
  widget.Rearm();
  return accepted;
}

bool ObjectExists(UnitRef box, ObjectId object) { return BoxOf(box).Engine().ObjectExists(object); }

}  // namespace platform
