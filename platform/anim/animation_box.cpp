// The public face of the engine: each call goes to the implementation.
#include "platform/anim/animation_box.h"

#include "platform/anim/box_impl.h"

namespace platform::anim {

// The listener is kept as a plain pointer and may be null; if given, it must outlive the box's
// calls to it.
AnimationBox::AnimationBox(int width, int height, Colour backColor, PictureDrawMode drawMode, BoxListener* listener)
    : impl_(std::make_unique<Impl>(width, height, backColor, drawMode, listener)) {}

// Raise and Flush hold their own share of this flag during a listener call, so they can still read
// it after impl_ is freed and return without touching the box.
AnimationBox::~AnimationBox() {
  // A listener call still running on this box learns that it is gone.
  *impl_->alive = false;
}

// The size after clamping to 0..kMaxSide, which can differ from what the constructor was given.
int AnimationBox::width() const { return impl_->width; }
int AnimationBox::height() const { return impl_->height; }

// Does not settle the box: before the first look the bytes are only stored, and decoding waits for
// Settle.
void AnimationBox::SetBackgroundPicture(ByteView bytes) { impl_->SetBackgroundPicture(bytes); }
PictureBytes AnimationBox::BackgroundPicture() const { return PictureBytes::Copy(impl_->backgroundBytes.view()); }

ObjectId AnimationBox::CreateObject(const ObjectTemplate& tmpl, int left, int top, bool visible,
                                    std::int64_t nowMs) {
  return impl_->CreateObject(tmpl, left, top, visible, nowMs);
}
void AnimationBox::SetObjectPicture(ObjectId id, ByteView bytes, std::optional<Colour> transparent,
                                    std::int64_t nowMs) {
  impl_->SetObjectPicture(id, bytes, transparent, nowMs);
}
void AnimationBox::SetObjectAngle(ObjectId id, int degrees) { impl_->SetObjectAngle(id, degrees); }
bool AnimationBox::AutoRotateObject(ObjectId id, int step, int interval, std::optional<int> total,
                                    std::optional<int> duration, std::int64_t nowMs) {
  return impl_->AutoRotateObject(id, step, interval, total, duration, nowMs);
}
// Ids start above 0; 0 means no object and -1 a press on none, so neither is looked up.
bool AnimationBox::ObjectExists(ObjectId id) const { return id > 0 && impl_->Find(id) != nullptr; }

// Settle calls no listener, so the box still exists when the pass begins. After the first look it
// returns at once.
void AnimationBox::TimerPass(std::int64_t nowMs) {
  impl_->Settle();
  impl_->TimerPass(nowMs);
}
std::optional<std::int64_t> AnimationBox::NextDueMs() const { return impl_->NextDueMs(); }

void AnimationBox::MouseMove(int x, int y) {
  impl_->Settle();
  impl_->MouseMove(x, y);
}
void AnimationBox::MousePress(Button button, int x, int y) {
  impl_->Settle();
  impl_->MousePress(button, x, y);
}
void AnimationBox::MouseRelease(Button button, int x, int y) {
  impl_->Settle();
  impl_->MouseRelease(button, x, y);
}
// Needs no Settle: hover is set to an object only by mouse calls, which have settled the box
// already.
void AnimationBox::PointerLeft() { impl_->PointerLeft(); }
void AnimationBox::ForgetLeftPress() { impl_->ForgetLeftPress(); }
// Const, yet it may decode and compose: constness does not reach through impl_.
ObjectId AnimationBox::HitTest(int x, int y) const {
  impl_->Settle();
  return impl_->HitTest(x, y);
}

// The pointer leads into the box's own image and must not be used after the box is gone.
const std::uint32_t* AnimationBox::Pixels() const {
  impl_->Settle();
  return impl_->pixels.data();
}
// Settle must come first, since it empties the dirty region and would drop the area added here. It
// also sets seen, without which Flush could skip the report.
void AnimationBox::RedrawAll() {
  impl_->Settle();
  impl_->dirty.Add(detail::Span{0, 0, impl_->width, impl_->height});
  impl_->Flush();
}

std::vector<ObjectId> AnimationBox::DrawingOrder() const {
  std::vector<ObjectId> ids;
  ids.reserve(impl_->order.size());
  for (const auto& o : impl_->order) ids.push_back(o->id);
  return ids;
}

// Resolves just this object, so its size and frame count are known without settling the whole box.
std::optional<ObjectInfo> AnimationBox::Info(ObjectId id) const {
  detail::BoxObject* o = impl_->Find(id);
  if (o == nullptr) return std::nullopt;
  impl_->Resolve(*o);
  return impl_->InfoOf(*o);
}

}  // namespace platform::anim
