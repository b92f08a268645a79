// What an object draws: one frame of its picture, turned by its angle when
// it follows the angle, cut to the pixels that are not transparent.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/anim/raster.h"
#include "platform/anim/source_picture.h"

namespace platform::anim::detail {

class Sprite {
 public:
  Sprite() = default;
  Sprite(Sprite&&) noexcept = default;
  Sprite& operator=(Sprite&&) noexcept = default;
  Sprite(const Sprite&) = delete;
  Sprite& operator=(const Sprite&) = delete;

  // `clip` is the box in the sprite's own coordinates (the extent's top-left
  // at 0, 0): only what lies inside it is ever drawn or hit, so only that is
  // turned and kept, and a step costs the box's area at most, however large
  // the picture is.
  //
  // The frame as it is: a whole frame's pixels are shared with the picture
  // (which must outlive the sprite); of a cut frame, what lies in `clip`.
  static Sprite Unturned(const SourcePicture& pic, const SourceFrame& frame, const Span& clip);
  // The frame turned clockwise by `degrees` (1..359) about its centre. Each
  // pixel is the same whatever `clip` is.
  static Sprite Turned(const SourcePicture& pic, const SourceFrame& frame, int degrees, const Span& clip);

  // Size of the whole (turned) picture: what the object's position and
  // centre refer to.
  int extentWidth() const { return extentWidth_; }
  int extentHeight() const { return extentHeight_; }
  // The visible pixels inside the extent (and the clip); empty when nothing is drawn.
  const Span& visible() const { return visible_; }
  // The pixel at (x, y) of the extent, which must lie inside visible().
  std::uint32_t At(std::int64_t x, std::int64_t y) const {
    return rows_[(y - visible_.top) * stride_ + (x - visible_.left)];
  }
  const std::uint32_t* Row(std::int64_t y) const { return rows_ + (y - visible_.top) * stride_; }
  // The visible pixels of row y (inside visible()), in extent coordinates.
  RowSpan RowExtent(std::int64_t y) const { return spans_[y - visible_.top]; }
  // What the sprite holds of its own (a shared frame costs nothing here).
  std::size_t ownedBytes() const {
    return owned_.size() * sizeof(std::uint32_t) + ownedSpans_.size() * sizeof(RowSpan);
  }

 private:
  // Keeps the visible part of `work`, the pixels of `area` (extent
  // coordinates) row after row.
  void Adopt(std::vector<std::uint32_t> work, const Span& area);

  int extentWidth_ = 0, extentHeight_ = 0;
  Span visible_;
  std::vector<std::uint32_t> owned_;  // turned pixels, visible_ only
  std::vector<RowSpan> ownedSpans_;
  const RowSpan* spans_ = nullptr;  // one per row of visible_
  const std::uint32_t* rows_ = nullptr;  // pixel (visible_.left, visible_.top)
  std::int64_t stride_ = 0;
};

// The extent of a w x h picture turned by `degrees`: exact at right angles;
// otherwise the smallest size holding it whose parity matches the picture's,
// so that the pivot stays on the same point of the box at every angle.
struct Extent {
  std::int64_t width, height;
};
Extent TurnedExtent(int width, int height, int degrees);

// What a sprite may hold: only the part inside its box is made, so this is
// reached only by a box of extreme size (the object is then not drawn).
inline constexpr std::int64_t kMaxTurnedPixels = picture::kMaxTotalPixels;

}  // namespace platform::anim::detail
