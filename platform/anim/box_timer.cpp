// The timer pass: expiries, rotation steps and ends, animated frames.
#include <algorithm>

#include "platform/anim/box_impl.h"

namespace platform::anim {

using detail::BoxObject;

namespace {

std::int64_t FrameDelayMs(const detail::SourceFrame& f) {
  return std::max<std::int64_t>(f.delayMs, detail::kMinTickMs);
}

}  // namespace

void AnimationBox::Impl::TimerPass(std::int64_t nowMs) {
  // Handlers run inside the pass and may create objects or change pictures,
  // so the pass walks a list of ids and looks each object up afresh. Objects
  // made during the pass get their first pass next time.
  std::vector<ObjectId> ids;
  ids.reserve(order.size());
  for (const auto& o : order) ids.push_back(o->id);

  for (const ObjectId id : ids) {
    BoxObject* o = Find(id);
    if (o == nullptr) continue;
    if (o->existTimeMs > 0 && nowMs >= o->createdMs + o->existTimeMs) {
      Remove(id);
      continue;
    }
    // Hidden, or nothing to show: neither steps nor ends nor plays.
    if (!o->visible || !o->picture) continue;
    if (o->rotation) {
      if (!PassRotation(*o, nowMs)) return;
      o = Find(id);
      if (o == nullptr || !o->visible || !o->picture) continue;
    }
    if (o->playing) PassAnimation(*o, nowMs);
  }
  Flush();
}

bool AnimationBox::Impl::PassRotation(BoxObject& o, std::int64_t nowMs) {
  detail::Rotation& r = *o.rotation;
  // The end first: a step due at the end time is not made.
  if (r.endMs && nowMs >= *r.endMs) return EndRotation(o);
  if (nowMs - r.lastStepMs < r.intervalMs) return true;

  std::int64_t step = r.step;
  bool limitReached = false;
  if (r.degreesLeft) {
    const std::int64_t size = step < 0 ? -step : step;
    if (size >= *r.degreesLeft) {
      step = step < 0 ? -*r.degreesLeft : *r.degreesLeft;  // the last step lands on the limit
      limitReached = true;
    } else {
      *r.degreesLeft -= size;
    }
  }
  // From this pass, not from the due time: lateness carries over.
  r.lastStepMs = nowMs;
  const int angle = detail::FoldAngle(o.angle + step);
  if (angle != o.angle) TurnKeepingCentre(o, angle);
  if (limitReached) return EndRotation(o);
  return true;
}

bool AnimationBox::Impl::EndRotation(BoxObject& o) {
  const ObjectId id = o.id;
  // Cleared before the event, so the handler may start a new one that stays.
  o.rotation.reset();
  return Raise([id](BoxListener& l) { l.OnRotateStopped(id); });
}

std::int64_t AnimationBox::Impl::AnimationDueMs(const BoxObject& o) const {
  const auto& frames = o.picture->frames;
  std::int64_t due = o.frameShownMs + FrameDelayMs(frames[o.frame]);
  // Between two plays the last frame stands for the extra pause.
  if (o.frame + 1 == frames.size() && !o.autoDestroy) due += o.gifDelayMs;
  return due;
}

void AnimationBox::Impl::PassAnimation(BoxObject& o, std::int64_t nowMs) {
  if (nowMs < AnimationDueMs(o)) return;
  const bool atLast = o.frame + 1 == o.picture->frames.size();
  if (atLast && o.autoDestroy) {
    Remove(o.id);
    return;
  }
  MarkDrawn(o);
  o.frame = atLast ? 0 : o.frame + 1;
  o.frameShownMs = nowMs;
  RebuildSprite(o);  // every frame has the picture's size: the position stays
  MarkDrawn(o);
}

std::optional<std::int64_t> AnimationBox::Impl::NextDueMs() const {
  std::optional<std::int64_t> best;
  auto consider = [&best](std::int64_t t) {
    if (!best || t < *best) best = t;
  };
  for (const auto& p : order) {
    const BoxObject& o = *p;
    if (o.existTimeMs > 0) consider(o.createdMs + o.existTimeMs);
    // What the pass passes over must not ask for a pass, or the timer would spin.
    if (!o.visible || !o.picture) continue;
    if (o.rotation) {
      if (o.rotation->endMs) consider(*o.rotation->endMs);
      consider(o.rotation->lastStepMs + o.rotation->intervalMs);
    }
    if (o.playing) consider(AnimationDueMs(o));
  }
  return best;
}

}  // namespace platform::anim
