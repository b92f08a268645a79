// An object's picture as the engine keeps it: every frame decoded,
// transparency keyed out, premultiplied, with the box of its visible pixels.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/anim/animation_box.h"
#include "platform/anim/raster.h"
#include "platform/anim/reach.h"

namespace platform::anim::detail {

// Which colour of a picture is made transparent on top of its own alpha.
struct Keying {
  enum class Mode { None, TopLeft, Rgb };
  Mode mode = Mode::None;
  std::uint32_t rgb = 0;  // 0x00RRGGBB, for Mode::Rgb
  bool operator==(const Keying&) const = default;

  static Keying None() { return {}; }
  static Keying TopLeft() { return {Mode::TopLeft, 0}; }
  static Keying Exact(Colour c);
  // SetObjectPicture's argument: none or -1 none, -2 the top-left pixel, else that colour.
  static Keying FromArgument(std::optional<Colour> transparent);
  // A template's settings: AutoGetTransColor first, then its own colour.
  static Keying FromTemplate(const ObjectTemplate& tmpl);
};

// Of a frame cut to what its box can show: the pixels one row keeps, in at
// most two runs (in picture coordinates), whose pixels stand one after the
// other in the frame's `pixels` from `offset` on.
struct KeptRow {
  RowSpan first, second;
  std::size_t offset = 0;
};

struct SourceFrame {
  // Premultiplied, only the box of the visible pixels (row stride its width):
  // a hand drawn across a 300 x 300 picture keeps just its own strip. A cut
  // frame keeps only the runs of `kept`.
  std::vector<std::uint32_t> pixels;
  Span visible;                       // pixels with alpha > 0 (of a cut frame: that it keeps); empty when none
  std::vector<RowSpan> rows;          // for each row of `visible`, its visible pixels; empty when cut
  // Empty: the frame is whole. Else one entry for each row of `visible`:
  // what the box can ever show of a picture far larger than the box.
  std::vector<KeptRow> kept;
  int delayMs = 0;

  bool cut() const { return !kept.empty(); }
  // The pixel at (x, y) of the picture; 0 (transparent) where nothing is kept.
  std::uint32_t At(std::int64_t x, std::int64_t y) const {
    if (x < visible.left || x >= visible.right || y < visible.top || y >= visible.bottom) return 0;
    if (!cut()) return pixels[static_cast<std::size_t>((y - visible.top) * (visible.right - visible.left) +
                                                       (x - visible.left))];
    const KeptRow& r = kept[static_cast<std::size_t>(y - visible.top)];
    if (x >= r.first.left && x < r.first.right) return pixels[r.offset + static_cast<std::size_t>(x - r.first.left)];
    if (x >= r.second.left && x < r.second.right)
      return pixels[r.offset + static_cast<std::size_t>(r.first.right - r.first.left + x - r.second.left)];
    return 0;
  }
};

struct SourcePicture {
  int width = 0;
  int height = 0;
  std::vector<SourceFrame> frames;  // at least one

  std::size_t heldBytes() const {
    std::size_t n = 0;
    for (const auto& f : frames)
      n += f.pixels.size() * sizeof(std::uint32_t) + f.rows.size() * sizeof(RowSpan) + f.kept.size() * sizeof(KeptRow);
    return n;
  }
};

using SharedPicture = std::shared_ptr<const SourcePicture>;

// Decodes an object's picture; nothing when the bytes give no picture. With
// a placement, the frames keep only the pixels the box can ever show there
// (when that is much less than the whole).
SharedPicture MakeObjectPicture(ByteView bytes, const Keying& keying,
                                const std::optional<Placement>& placement = std::nullopt);
// Whether a width x height picture placed so keeps much less than the whole.
bool WorthCutting(const Placement& placement, int width, int height);

}  // namespace platform::anim::detail
