// The composed image: background and objects, redrawn only where changed.
#include <algorithm>

#include "platform/anim/background.h"
#include "platform/anim/box_impl.h"
#include "platform/anim/pixel_ops.h"

namespace platform::anim {

namespace {

// Far above any screen; keeps a wild size from asking for endless memory.
int BoxSide(int v) { return std::clamp(v, 0, picture::kMaxSide); }

}  // namespace

AnimationBox::Impl::Impl(int w, int h, Colour back, PictureDrawMode mode, BoxListener* l)
    : width(BoxSide(w)),
      height(BoxSide(h)),
      backColor(back),
      drawMode(mode),
      listener(l),
      dirty(detail::Span{0, 0, BoxSide(w), BoxSide(h)}) {
  background = detail::MakeBackground(width, height, backColor, drawMode, {});
  pixels = background;
}

void AnimationBox::Impl::SetBackgroundPicture(ByteView bytes) {
  backgroundBytes = PictureBytes::Copy(bytes);
  // Before the first look the background stays the colour the box began with.
  if (seen) background = detail::MakeBackground(width, height, backColor, drawMode, backgroundBytes.view());
  dirty.Add(detail::Span{0, 0, width, height});
  Flush();
}

void AnimationBox::Impl::Settle() {
  if (seen) return;
  seen = true;
  if (!backgroundBytes.absent())
    background = detail::MakeBackground(width, height, backColor, drawMode, backgroundBytes.view());
  for (const auto& o : order) Resolve(*o);
  // Whatever changed since the listener was told of the whole box, it has
  // not looked since. Untold, nothing has changed since the box was made.
  Compose(detail::Span{0, 0, width, height});
  dirty.Take();
}

void AnimationBox::Impl::MarkDrawn(const detail::BoxObject& o) {
  constexpr std::int64_t kBand = 16;  // rows; bands lie on the box's grid, so old and new ones line up
  const detail::Span drawn = detail::Intersect(o.Drawn(), detail::Span{0, 0, width, height});
  if (drawn.empty()) return;
  for (std::int64_t bandTop = drawn.top / kBand * kBand; bandTop < drawn.bottom; bandTop += kBand) {
    const std::int64_t y0 = std::max(bandTop, drawn.top), y1 = std::min(bandTop + kBand, drawn.bottom);
    std::int64_t left = drawn.right, right = drawn.left;
    for (std::int64_t y = y0; y < y1; ++y) {
      const detail::RowSpan r = o.sprite.RowExtent(y - o.top);
      if (r.right <= r.left) continue;
      left = std::min(left, o.left + r.left);
      right = std::max(right, o.left + r.right);
    }
    dirty.Add(detail::Span{left, y0, right, y1});
  }
}

void AnimationBox::Impl::Compose(const detail::Span& area) {
  for (std::int64_t y = area.top; y < area.bottom; ++y) {
    const std::size_t row = static_cast<std::size_t>(y * width);
    std::copy(background.begin() + static_cast<std::ptrdiff_t>(row + area.left),
              background.begin() + static_cast<std::ptrdiff_t>(row + area.right),
              pixels.begin() + static_cast<std::ptrdiff_t>(row + area.left));
  }
  for (const auto& p : order) {
    const detail::BoxObject& o = *p;
    const detail::Span part = detail::Intersect(o.Drawn(), area);
    if (part.empty()) continue;
    for (std::int64_t y = part.top; y < part.bottom; ++y) {
      const std::uint32_t* src = o.sprite.Row(y - o.top) + (part.left - o.left - o.sprite.visible().left);
      std::uint32_t* dst = pixels.data() + y * width + part.left;
      for (std::int64_t x = 0, n = part.right - part.left; x < n; ++x) dst[x] = detail::Over(src[x], dst[x]);
    }
  }
}

bool AnimationBox::Impl::Flush() {
  if (dirty.empty()) return true;
  std::vector<detail::Span> areas = dirty.Take();
  if (seen) {
    for (const auto& a : areas) Compose(a);
  } else if (reportedWhole) {
    return true;  // the listener has not looked since it was told
  } else {
    // Nothing is composed before the first look: the listener learns once
    // that the whole box is to be drawn.
    reportedWhole = true;
    areas.assign(1, detail::Span{0, 0, width, height});
  }
  if (listener == nullptr) return true;
  const std::shared_ptr<bool> guard = alive;
  for (const auto& a : areas) {
    listener->OnInvalidate(detail::ToRect(a));
    if (!*guard) return false;
  }
  return true;
}

}  // namespace platform::anim
