// A listener may destroy the box from inside any of its events (a window
// closing from a release handler); the box must not touch itself afterwards.
#include <gtest/gtest.h>

#include <memory>

#include "recorder.h"

namespace anim_test {
namespace {

using platform::anim::Button;

struct Destroyer : Recorder {
  std::unique_ptr<AnimationBox> box;
  std::string when;
  void Maybe(const std::string& event) {
    if (event == when) box.reset();
  }
  void OnRotateStopped(ObjectId id) override { Recorder::OnRotateStopped(id); Maybe("stopped"); }
  void OnLeftDown(ObjectId id) override { Recorder::OnLeftDown(id); Maybe("down"); }
  void OnLeftUp(ObjectId id, std::int32_t p) override { Recorder::OnLeftUp(id, p); Maybe("up"); }
  void OnRightUp(ObjectId id) override { Recorder::OnRightUp(id); Maybe("rightup"); }
  void OnEnter(ObjectId id, std::int32_t p) override { Recorder::OnEnter(id, p); Maybe("enter"); }
  void OnLeave(ObjectId id, std::int32_t p) override { Recorder::OnLeave(id, p); Maybe("leave"); }
  void OnInvalidate(const Rect& r) override { Recorder::OnInvalidate(r); Maybe("invalidate"); }
};

TEST(Lifetime, TheBoxMayBeDestroyedInsideAnyEvent) {
  const auto hand = SecondHandGif();
  for (const char* when : {"stopped", "down", "up", "rightup", "enter", "leave", "invalidate"}) {
    Destroyer d;
    d.when = "none";
    d.box = std::make_unique<AnimationBox>(300, 300, 0, PictureDrawMode::TopLeft, &d);
    // Two hands over each other, so that a later object would still be visited.
    const ObjectId a = d.box->CreateObject(HandTemplate(hand), 0, 0, true, 0);
    const ObjectId b = d.box->CreateObject(HandTemplate(hand), 0, 0, true, 0);
    d.box->AutoRotateObject(a, 6, 1000, std::nullopt, 2000, 0);
    d.box->AutoRotateObject(b, 6, 1000, std::nullopt, 2000, 0);
    d.when = when;
    AnimationBox* box = d.box.get();
    // Each call below is made only while the box still exists.
    auto alive = [&] { return d.box != nullptr; };
    if (alive()) box->MouseMove(152, 100);
    if (alive()) box->MousePress(Button::Left, 152, 100);
    if (alive()) box->MouseRelease(Button::Left, 152, 100);
    if (alive()) box->MouseRelease(Button::Right, 152, 100);
    if (alive()) box->MouseMove(10, 10);
    if (alive()) box->TimerPass(1000);  // steps: the image changes
    if (alive()) box->TimerPass(2000);  // ends
    EXPECT_FALSE(alive()) << when;  // every event above came, and with it the end
  }
}

}  // namespace
}  // namespace anim_test
