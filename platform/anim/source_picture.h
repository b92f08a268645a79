// An object's picture as the engine keeps it: every frame decoded,
// transparency keyed out, premultiplied, with the box of its visible pixels.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/anim/animation_box.h"
#include "platform/anim/raster.h"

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

struct SourceFrame {
  // Premultiplied, only the box of the visible pixels (row stride its width):
  // a hand drawn across a 300 x 300 picture keeps just its own strip.
  std::vector<std::uint32_t> pixels;
  Span visible;                       // pixels with alpha > 0; empty when none
  std::vector<RowSpan> rows;          // for each row of `visible`, its visible pixels
  int delayMs = 0;
};

struct SourcePicture {
  int width = 0;
  int height = 0;
  std::vector<SourceFrame> frames;  // at least one
};

using SharedPicture = std::shared_ptr<const SourcePicture>;

// Decodes an object's picture; nothing when the bytes give no picture.
SharedPicture MakeObjectPicture(ByteView bytes, const Keying& keying);

}  // namespace platform::anim::detail
