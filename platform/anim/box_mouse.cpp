// The mouse: which object is hit, and the enter, leave, press and release
// events with the object the left button went down on.
#include "platform/anim/box_impl.h"

namespace platform::anim {

ObjectId AnimationBox::Impl::HitTest(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return 0;
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    const detail::BoxObject& o = **it;
    const detail::Span drawn = o.Drawn();
    if (x < drawn.left || x >= drawn.right || y < drawn.top || y >= drawn.bottom) continue;
    // Transparent and keyed pixels have alpha 0: they never hit.
    if ((o.sprite.At(x - o.left, y - o.top) >> 24) != 0) return o.id;
  }
  return 0;
}

std::int32_t AnimationBox::Impl::PressedValue() {
  if (pressed > 0 && Find(pressed) == nullptr) pressed = -1;  // its object has gone
  return pressed;
}

bool AnimationBox::Impl::UpdateHover(int x, int y) {
  const ObjectId now = HitTest(x, y);
  if (now == hover) return true;
  const ObjectId old = hover;
  hover = now;
  if (old != 0) {
    const std::int32_t p = PressedValue();
    if (!Raise([&](BoxListener& l) { l.OnLeave(old, p); })) return false;
    // A handler may have moved things on; only an unchanged target is entered.
    if (hover != now || (now != 0 && Find(now) == nullptr)) return true;
  }
  if (now != 0) {
    const std::int32_t p = PressedValue();
    if (!Raise([&](BoxListener& l) { l.OnEnter(now, p); })) return false;
  }
  return true;
}

void AnimationBox::Impl::MouseMove(int x, int y) {
  if (!UpdateHover(x, y)) return;
  Flush();
}

void AnimationBox::Impl::MousePress(Button button, int x, int y) {
  if (!UpdateHover(x, y)) return;
  if (button != Button::Left) return;  // right presses are not recorded
  const ObjectId hit = HitTest(x, y);
  pressed = hit != 0 ? hit : -1;
  if (!Raise([hit](BoxListener& l) { l.OnLeftDown(hit); })) return;
  Flush();
}

void AnimationBox::Impl::MouseRelease(Button button, int x, int y) {
  if (!UpdateHover(x, y)) return;
  const ObjectId hit = HitTest(x, y);
  if (button == Button::Right) {
    if (!Raise([hit](BoxListener& l) { l.OnRightUp(hit); })) return;
  } else {
    // The release carries the press it ends; from then on the button is up.
    const std::int32_t p = PressedValue();
    pressed = 0;
    if (!Raise([hit, p](BoxListener& l) { l.OnLeftUp(hit, p); })) return;
  }
  Flush();
}

void AnimationBox::Impl::PointerLeft() {
  if (hover == 0) return;
  const ObjectId old = hover;
  hover = 0;
  const std::int32_t p = PressedValue();
  if (!Raise([&](BoxListener& l) { l.OnLeave(old, p); })) return;
  Flush();
}

void AnimationBox::Impl::ForgetLeftPress() { pressed = 0; }

}  // namespace platform::anim
