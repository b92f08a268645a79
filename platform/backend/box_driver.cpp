/*
 * Passes timer and mouse input to the animation box and the box's callbacks on to the host. After
 * input that may change what is due, the host's single timer is armed again from the engine's next
 * due time. Callbacks can arrive while an engine call is still running, so stopped_ is tested
 * before such a call and again before re-arming. Once stopped, the timer and mouse entries return
 * without touching the engine.
 */
#include "platform/backend/box_driver.h"

#include <algorithm>

#include "platform/core/time_source.h"

namespace platform::backend {
namespace {

std::int64_t BoxNow() { return CurrentTimeSource().BoxMilliseconds(); }

// No timer waits longer than a day: the engine's far due times are
// re-armed when reached.
constexpr std::int64_t kLongestWaitMs = 24LL * 3600 * 1000;

}  // namespace

// host_ is declared before box_ and so is bound first, which matters because the engine receives
// this object as its listener while it is being built.
BoxDriver::BoxDriver(const form::UnitDefinition& unit, anim::Colour buttonFace, BoxHost& host)
    : host_(host),
      box_(std::make_unique<anim::AnimationBox>(unit.width, unit.height, unit.box.backColor.value_or(buttonFace),
                                                unit.box.pictureDrawMode, this)) {
  if (!unit.box.picture.empty()) box_->SetBackgroundPicture(unit.box.picture);
}

BoxDriver::~BoxDriver() = default;

std::optional<std::int64_t> BoxDriver::NextDue() const {
  if (stopped_) return std::nullopt;
  return box_->NextDueMs();
}

void BoxDriver::Rearm() {
  std::optional<std::int64_t> due = NextDue();
  // Under a manual time source the tests run the passes themselves.
  if (!due || CurrentTimeSource().IsManual()) {
    host_.ArmTimer(std::nullopt);
    return;
  }
  // An overdue moment gives 0: due 5000 at time 5200 is -200, clamped to 0. One three days off
  // waits a day, and that pass arms the timer again.
  host_.ArmTimer(std::clamp<std::int64_t>(*due - BoxNow(), 0, kLongestWaitMs));
}

void BoxDriver::RunTimerPass() {
  if (stopped_) return;
  box_->TimerPass(BoxNow());
  if (!stopped_) Rearm();
}

void BoxDriver::Stop() {
  stopped_ = true;
  host_.ArmTimer(std::nullopt);
}

bool BoxDriver::Inside(int x, int y) const { return x >= 0 && y >= 0 && x < box_->width() && y < box_->height(); }

void BoxDriver::PointerMoved(int x, int y, bool leftHeld) {
  if (stopped_) return;
  // Done before the inside test, so that a move outside the box also clears a press whose release
  // was missed.
  if (!leftHeld) box_->ForgetLeftPress();
  if (!Inside(x, y)) {
    PointerLeft();
    return;
  }
  pointerInside_ = true;
  box_->MouseMove(x, y);
  if (!stopped_) Rearm();
}

void BoxDriver::PointerLeft() {
  // pointerInside_ lets one leave through per stay, however many outside moves follow.
  if (stopped_ || !pointerInside_) return;
  pointerInside_ = false;
  box_->PointerLeft();
  if (!stopped_) Rearm();
}

void BoxDriver::ButtonPressed(anim::Button button, int x, int y) {
  if (stopped_) return;
  // A press may come with no move before it; without this mark the next leave would be dropped.
  pointerInside_ = true;
  box_->MousePress(button, x, y);
  if (!stopped_) Rearm();
}

void BoxDriver::ButtonReleased(anim::Button button, int x, int y) {
  if (stopped_) return;
  // The box does not capture the mouse: a release outside raises nothing,
  // but the button is up again.
  if (!Inside(x, y)) {
    if (button == anim::Button::Left) box_->ForgetLeftPress();
    return;
  }
  pointerInside_ = true;
  box_->MouseRelease(button, x, y);
  if (!stopped_) Rearm();
}

void BoxDriver::PressTakenByMove() {
  if (!stopped_) box_->ForgetLeftPress();
}

void BoxDriver::OnRotateStopped(anim::ObjectId id) { host_.RaiseBoxEvent(form::Event::RotateStopped, id, 0); }
void BoxDriver::OnLeftDown(anim::ObjectId id) { host_.RaiseBoxEvent(form::Event::ObjectLeftDown, id, 0); }
void BoxDriver::OnLeftUp(anim::ObjectId id, std::int32_t pressed) {
  host_.RaiseBoxEvent(form::Event::ObjectLeftUp, id, pressed);
}
void BoxDriver::OnRightUp(anim::ObjectId id) { host_.RaiseBoxEvent(form::Event::ObjectRightUp, id, 0); }
void BoxDriver::OnEnter(anim::ObjectId id, std::int32_t pressed) {
  host_.RaiseBoxEvent(form::Event::EnterObject, id, pressed);
}
void BoxDriver::OnLeave(anim::ObjectId id, std::int32_t pressed) {
  host_.RaiseBoxEvent(form::Event::LeaveObject, id, pressed);
}
void BoxDriver::OnInvalidate(const anim::Rect& area) {
  if (!area.empty()) host_.InvalidateArea(area);
}

}  // namespace platform::backend
