// Creating objects, giving them pictures and angles, starting rotations.
#include <algorithm>
#include <limits>

#include "platform/anim/box_impl.h"

namespace platform::anim {

using detail::BoxObject;
using detail::FoldAngle;
using detail::Keying;

namespace detail {

Span BoxObject::Drawn() const {
  if (!visible || sprite.visible().empty()) return {};
  return Offset(sprite.visible(), left, top);
}

}  // namespace detail

BoxObject* AnimationBox::Impl::Find(ObjectId id) const {
  const auto it = byId.find(id);
  return it == byId.end() ? nullptr : it->second;
}

ObjectId AnimationBox::Impl::CreateObject(const ObjectTemplate& tmpl, int left, int top, bool visible,
                                          std::int64_t nowMs) {
  if (lastId == std::numeric_limits<ObjectId>::max()) return 0;  // ids are never reused
  auto o = std::make_unique<BoxObject>();
  o->id = ++lastId;
  o->layer = tmpl.layer;
  o->visible = visible;
  o->angle = FoldAngle(tmpl.angle);
  o->turnsWithAngle = tmpl.turnsWithAngle;
  o->gifDelayMs = std::max(0, tmpl.gifDelay);
  o->autoDestroy = tmpl.removedAfterOnePlay;
  o->existTimeMs = tmpl.existTime;
  o->createdMs = nowMs;
  o->left = left;
  o->top = top;
  // Whether an animated picture plays depends on its frames: that one is
  // decoded at once.
  if (!seen && !tmpl.playsAnimation && !tmpl.picture.empty()) {
    o->pendingPicture = PictureBytes::Copy(tmpl.picture);
    o->pendingKeying = Keying::FromTemplate(tmpl);
    dirty.Add(detail::Span{0, 0, width, height});  // where it will show is not known yet
  } else {
    o->picture = TemplatePicture(*o, tmpl.picture, Keying::FromTemplate(tmpl));
  }
  // A still picture that stays has nothing to play.
  o->playing = tmpl.playsAnimation && o->picture && (o->picture->frames.size() > 1 || o->autoDestroy);
  o->frameShownMs = nowMs;
  RebuildSprite(*o);

  // After every object of the same or a lower layer.
  const auto at = std::upper_bound(order.begin(), order.end(), o->layer,
                                   [](int layer, const std::unique_ptr<BoxObject>& p) { return layer < p->layer; });
  BoxObject* placed = order.insert(at, std::move(o))->get();
  byId.emplace(placed->id, placed);
  const ObjectId id = placed->id;
  MarkDrawn(*placed);
  Flush();
  return id;
}

void AnimationBox::Impl::SetObjectPicture(ObjectId id, ByteView bytes, std::optional<Colour> transparent,
                                          std::int64_t nowMs) {
  BoxObject* o = Find(id);
  if (o == nullptr) return;
  MarkDrawn(*o);
  o->pendingPicture = PictureBytes();  // a template picture never looked at is never decoded
  // Drawn with its top-left where the old one was, turned when it follows the
  // angle: that fixes its centre, and with it all the box can ever show of it.
  detail::SharedPicture fresh = detail::MakeObjectPicture(bytes, Keying::FromArgument(transparent), PlacementOf(*o));
  o->sprite = detail::Sprite();  // drop the view of the old picture before it goes
  o->picture = std::move(fresh);
  o->playing = false;
  o->frame = 0;
  o->frameShownMs = nowMs;
  // Top-left stays where it was, whatever the new size.
  RebuildSprite(*o);
  MarkDrawn(*o);
  Flush();
}

void AnimationBox::Impl::SetObjectAngle(ObjectId id, int degrees) {
  BoxObject* o = Find(id);
  if (o == nullptr) return;
  Resolve(*o);  // turning keeps the centre of the picture it has
  const int angle = FoldAngle(degrees);
  if (angle == o->angle) return;
  TurnKeepingCentre(*o, angle);
  Flush();
}

bool AnimationBox::Impl::AutoRotateObject(ObjectId id, int step, int interval, std::optional<int> total,
                                          std::optional<int> duration, std::int64_t nowMs) {
  BoxObject* o = Find(id);
  if (o == nullptr) return false;
  Resolve(*o);
  if (!o->picture) return false;
  detail::Rotation r;
  r.step = step;
  r.intervalMs = std::max<std::int64_t>(interval, detail::kMinTickMs);
  r.lastStepMs = nowMs;
  if (duration && *duration > 0) r.endMs = nowMs + *duration;
  if (total && *total > 0) r.degreesLeft = *total;
  o->rotation = r;  // a running rotation is replaced without an event
  if (!o->turnsWithAngle) {
    o->turnsWithAngle = true;
    if (o->angle != 0) TurnKeepingCentre(*o, o->angle);
  }
  Flush();
  return true;
}

void AnimationBox::Impl::Resolve(BoxObject& o) {
  if (o.pendingPicture.absent()) return;
  o.picture = TemplatePicture(o, o.pendingPicture.view(), o.pendingKeying);
  o.pendingPicture = PictureBytes();
  // Nothing to mark: nothing is composed before the first look, which
  // composes the whole box.
  RebuildSprite(o);
}

detail::Placement AnimationBox::Impl::PlacementOf(const BoxObject& o) const {
  return {o.left, o.top, o.turnsWithAngle ? o.angle : 0, width, height};
}

detail::SharedPicture AnimationBox::Impl::TemplatePicture(const BoxObject& o, ByteView bytes, const Keying& keying) {
  detail::SharedPicture shared = templates.Get(bytes, keying);
  const detail::Placement placement = PlacementOf(o);
  // Decoded once more, only for a picture far larger than the box.
  if (shared && detail::WorthCutting(placement, shared->width, shared->height))
    return detail::MakeObjectPicture(bytes, keying, placement);
  return shared;
}

void AnimationBox::Impl::RebuildSprite(BoxObject& o) {
  if (!o.picture) {
    o.sprite = detail::Sprite();
    return;
  }
  const detail::SourceFrame& frame = o.picture->frames[o.frame];
  // The box in the sprite's coordinates: nothing outside it is turned or kept.
  const detail::Span clip{-o.left, -o.top, width - o.left, height - o.top};
  o.sprite = (o.turnsWithAngle && o.angle != 0) ? detail::Sprite::Turned(*o.picture, frame, o.angle, clip)
                                              : detail::Sprite::Unturned(*o.picture, frame, clip);
}

// The turned picture is always made from the unturned one, and the centre is
// carried in whole pixels, so it never drifts however often the angle changes.
void AnimationBox::Impl::TurnKeepingCentre(BoxObject& o, int angle) {
  if (!o.turnsWithAngle || !o.picture) {
    o.angle = angle;  // applies once the object has a picture it turns
    return;
  }
  const std::int64_t centreX = o.left + o.sprite.extentWidth() / 2;
  const std::int64_t centreY = o.top + o.sprite.extentHeight() / 2;
  MarkDrawn(o);
  o.angle = angle;
  // Placed before it is drawn: what is drawn depends on where the box is.
  const detail::Extent ext = detail::TurnedExtent(o.picture->width, o.picture->height, angle);
  o.left = centreX - ext.width / 2;
  o.top = centreY - ext.height / 2;
  RebuildSprite(o);
  MarkDrawn(o);
}

void AnimationBox::Impl::Remove(ObjectId id) {
  const auto it = std::find_if(order.begin(), order.end(), [id](const auto& p) { return p->id == id; });
  if (it == order.end()) return;
  MarkDrawn(**it);
  // The pointer is over nothing now; a press on it reads -1 from here on.
  if (hover == id) hover = 0;
  byId.erase(id);
  order.erase(it);
}

ObjectInfo AnimationBox::Impl::InfoOf(const BoxObject& o) const {
  auto clampInt = [](std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
  };
  ObjectInfo info;
  info.id = o.id;
  info.left = clampInt(o.left);
  info.top = clampInt(o.top);
  info.width = o.sprite.extentWidth();
  info.height = o.sprite.extentHeight();
  info.angle = o.angle;
  info.visible = o.visible;
  info.hasPicture = o.picture != nullptr;
  info.rotating = o.rotation.has_value();
  info.frame = static_cast<int>(o.frame);
  info.frameCount = o.picture ? static_cast<int>(o.picture->frames.size()) : 0;
  info.layer = o.layer;
  info.turnsWithAngle = o.turnsWithAngle;
  info.heldBytes = static_cast<std::int64_t>((o.picture ? o.picture->heldBytes() : 0) + o.sprite.ownedBytes());
  return info;
}

}  // namespace platform::anim
