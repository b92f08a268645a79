#include "platform/anim/source_picture.h"

#include <algorithm>

#include "platform/anim/pixel_ops.h"

namespace platform::anim::detail {

Keying Keying::Exact(Colour c) { return {Mode::Rgb, ColourToRgb(c)}; }

Keying Keying::FromArgument(std::optional<Colour> transparent) {
  if (!transparent || *transparent == -1) return None();
  if (*transparent == -2) return TopLeft();
  return Exact(*transparent);
}

Keying Keying::FromTemplate(const ObjectTemplate& tmpl) {
  if (tmpl.autoGetTransColor) return TopLeft();
  // A negative colour is not a colour: no transparency of its own.
  if (tmpl.transparentColor && *tmpl.transparentColor >= 0) return Exact(*tmpl.transparentColor);
  return None();
}

namespace {

// The decoder is another layer; a picture that does not hold together is
// treated as no picture rather than trusted.
bool WellFormed(const picture::Picture& pic) {
  if (pic.width <= 0 || pic.height <= 0 || pic.frames.empty()) return false;
  if (pic.width > picture::kMaxSide || pic.height > picture::kMaxSide) return false;
  const auto count = static_cast<std::size_t>(pic.width) * static_cast<std::size_t>(pic.height);
  for (const auto& f : pic.frames)
    if (f.pixels.size() != count) return false;
  return true;
}

}  // namespace

namespace {

std::vector<std::uint32_t> Crop(const std::vector<std::uint32_t>& pixels, int width, const Span& box) {
  std::vector<std::uint32_t> cropped;
  if (box.empty()) return cropped;
  const auto w = box.right - box.left;
  cropped.reserve(static_cast<std::size_t>(box.area()));
  for (auto y = box.top; y < box.bottom; ++y) {
    auto row = pixels.begin() + static_cast<std::ptrdiff_t>(y * width + box.left);
    cropped.insert(cropped.end(), row, row + static_cast<std::ptrdiff_t>(w));
  }
  return cropped;
}

// Keys out the transparent colour and premultiplies, in one pass that also
// finds each row's visible pixels (into `spans`, one per row) and the box of
// them all.
Span KeyAndPremultiply(std::vector<std::uint32_t>& pixels, int width, std::optional<std::uint32_t> key,
                       std::vector<RowSpan>& spans) {
  const std::int64_t height = static_cast<std::int64_t>(pixels.size()) / width;
  const bool keyed = key.has_value();
  const std::uint32_t keyRgb = key.value_or(0);
  spans.assign(static_cast<std::size_t>(height), RowSpan{});
  Span found{width, height, 0, 0};
  for (std::int64_t y = 0; y < height; ++y) {
    std::uint32_t* row = pixels.data() + y * width;
    std::int32_t first = -1, last = -1;
    for (std::int32_t x = 0; x < width; ++x) {
      const std::uint32_t p = (keyed && (row[x] & 0xFFFFFF) == keyRgb) ? 0 : Premultiply(row[x]);
      row[x] = p;
      if (p == 0) continue;  // premultiplied: alpha 0 is all zero
      if (first < 0) first = x;
      last = x;
    }
    if (first < 0) continue;
    spans[static_cast<std::size_t>(y)] = {first, last + 1};
    found.left = std::min<std::int64_t>(found.left, first);
    found.right = std::max<std::int64_t>(found.right, last + 1);
    found.top = std::min(found.top, y);
    found.bottom = y + 1;
  }
  if (found.empty()) return {};
  return found;
}

}  // namespace

SharedPicture MakeObjectPicture(ByteView bytes, const Keying& keying) {
  if (bytes.empty()) return nullptr;
  std::optional<picture::Picture> decoded = picture::DecodeObjectPicture(bytes);
  if (!decoded || !WellFormed(*decoded)) return nullptr;

  std::optional<std::uint32_t> key;
  if (keying.mode == Keying::Mode::Rgb) key = keying.rgb;
  // The top-left pixel's colour counts even when that pixel is itself
  // transparent: a GIF keeps the RGB of its transparent entry.
  if (keying.mode == Keying::Mode::TopLeft) key = decoded->frames.front().pixels.front() & 0xFFFFFF;

  auto result = std::make_shared<SourcePicture>();
  result->width = decoded->width;
  result->height = decoded->height;
  result->frames.reserve(decoded->frames.size());
  std::vector<RowSpan> spans;
  const int width = decoded->width;
  for (auto& f : decoded->frames) {
    SourceFrame frame;
    frame.pixels = std::move(f.pixels);  // converted in place: no second copy of a big picture
    frame.visible = KeyAndPremultiply(frame.pixels, width, key, spans);
    frame.rows.assign(spans.begin() + frame.visible.top, spans.begin() + frame.visible.bottom);
    frame.pixels = Crop(frame.pixels, width, frame.visible);
    frame.delayMs = f.delayMs;
    result->frames.push_back(std::move(frame));
  }
  return result;
}

}  // namespace platform::anim::detail
