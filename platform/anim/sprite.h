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

  // The frame as it is, its pixels shared with the picture (which must
  // outlive the sprite).
  static Sprite Unturned(const SourcePicture& pic, const SourceFrame& frame);
  // The frame turned clockwise by `degrees` (1..359) about its centre.
  static Sprite Turned(const SourcePicture& pic, const SourceFrame& frame, int degrees);

  // Size of the whole (turned) picture: what the object's position and
  // centre refer to.
  int extentWidth() const { return extentWidth_; }
  int extentHeight() const { return extentHeight_; }
  // The visible pixels inside the extent; empty when nothing is drawn.
  const Span& visible() const { return visible_; }
  // The pixel at (x, y) of the extent, which must lie inside visible().
  std::uint32_t At(std::int64_t x, std::int64_t y) const {
    return rows_[(y - visible_.top) * stride_ + (x - visible_.left)];
  }
  const std::uint32_t* Row(std::int64_t y) const { return rows_ + (y - visible_.top) * stride_; }
  // The visible pixels of row y (inside visible()), in extent coordinates.
  RowSpan RowExtent(std::int64_t y) const { return spans_[y - visible_.top]; }

 private:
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

// Turning pictures of extreme sizes is refused (the object is then not
// drawn): the turned pixels would exceed what any picture may hold.
inline constexpr std::int64_t kMaxTurnedPixels = picture::kMaxTotalPixels;

}  // namespace platform::anim::detail
