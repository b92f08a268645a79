#include "platform/anim/source_picture.h"

#include <algorithm>
#include <utility>

#include "platform/anim/pixel_ops.h"

namespace platform::anim::detail {

Keying Keying::Exact(Colour c) { return {Mode::Rgb, ColourToRgb(c)}; }

Keying Keying::FromArgument(std::optional<Colour> transparent) {
  if (!transparent || *transparent == kNoTransparentColour) return None();
  if (*transparent == kTopLeftPixelColour) return TopLeft();
  return Exact(*transparent);
}

Keying Keying::FromTemplate(const ObjectTemplate& tmpl) {
  if (tmpl.topLeftPixelTransparent) return TopLeft();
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

// Keys out the transparent colour and premultiplies the pixels [from, to)
// of a row; gives the run of them that is visible (empty when none).
RowSpan KeyRun(std::uint32_t* row, std::int32_t from, std::int32_t to, std::optional<std::uint32_t> key) {
  const bool keyed = key.has_value();
  const std::uint32_t keyRgb = key.value_or(0);
  std::int32_t first = -1, last = -1;
  for (std::int32_t x = from; x < to; ++x) {
    const std::uint32_t p = (keyed && (row[x] & 0xFFFFFF) == keyRgb) ? 0 : Premultiply(row[x]);
    row[x] = p;
    if (p == 0) continue;  // premultiplied: alpha 0 is all zero
    if (first < 0) first = x;
    last = x;
  }
  if (first < 0) return {};
  return {first, last + 1};
}

// Grows `found` (rows y) by a visible run.
void Include(Span& found, std::int64_t y, const RowSpan& run) {
  if (run.right <= run.left) return;
  found.left = std::min<std::int64_t>(found.left, run.left);
  found.right = std::max<std::int64_t>(found.right, run.right);
  found.top = std::min(found.top, y);
  found.bottom = y + 1;
}

// Keys out the transparent colour and premultiplies, in one pass that also
// finds each row's visible pixels (into `spans`, one per row) and the box of
// them all.
Span KeyAndPremultiply(std::vector<std::uint32_t>& pixels, int width, std::optional<std::uint32_t> key,
                       std::vector<RowSpan>& spans) {
  const std::int64_t height = static_cast<std::int64_t>(pixels.size()) / width;
  spans.assign(static_cast<std::size_t>(height), RowSpan{});
  Span found{width, height, 0, 0};
  for (std::int64_t y = 0; y < height; ++y) {
    const RowSpan run = KeyRun(pixels.data() + y * width, 0, width, key);
    spans[static_cast<std::size_t>(y)] = run;
    Include(found, y, run);
  }
  if (found.empty()) return {};
  return found;
}

// The frame of only the pixels in `inRing` (one entry per row): keyed,
// premultiplied and trimmed to what is visible. Only those pixels are
// touched, and only they are copied.
SourceFrame CutFrame(std::vector<std::uint32_t>& pixels, int width, std::optional<std::uint32_t> key,
                     const std::vector<RowRuns>& inRing) {
  const auto height = static_cast<std::int64_t>(inRing.size());
  std::vector<RowRuns> visible(inRing.size());
  Span found{width, height, 0, 0};
  std::size_t count = 0;
  for (std::int64_t y = 0; y < height; ++y) {
    std::uint32_t* row = pixels.data() + y * width;
    const RowRuns& in = inRing[static_cast<std::size_t>(y)];
    RowRuns& out = visible[static_cast<std::size_t>(y)];
    out.first = KeyRun(row, in.first.left, in.first.right, key);
    out.second = KeyRun(row, in.second.left, in.second.right, key);
    if (out.first.right <= out.first.left) out.first = std::exchange(out.second, RowSpan{});
    Include(found, y, out.first);
    Include(found, y, out.second);
    for (const RowSpan* r : {&out.first, &out.second})
      if (r->right > r->left) count += static_cast<std::size_t>(r->right - r->left);
  }
  SourceFrame frame;
  if (found.empty()) return frame;  // nothing the box can show
  frame.visible = found;
  frame.pixels.reserve(count);
  frame.kept.reserve(static_cast<std::size_t>(found.bottom - found.top));
  for (std::int64_t y = found.top; y < found.bottom; ++y) {
    const RowRuns& r = visible[static_cast<std::size_t>(y)];
    KeptRow kept{r.first, r.second, frame.pixels.size()};
    const std::uint32_t* row = pixels.data() + y * width;
    for (const RowSpan* run : {&r.first, &r.second})
      if (run->right > run->left) frame.pixels.insert(frame.pixels.end(), row + run->left, row + run->right);
    frame.kept.push_back(kept);
  }
  return frame;
}

// The runs of each row that the box can ever show, when they are much less
// than the whole picture; nothing when the whole is worth keeping.
std::vector<RowRuns> RunsWorthCutting(const Placement& placement, int width, int height) {
  const Ring ring = RingOf(placement, width, height);
  std::vector<RowRuns> runs(static_cast<std::size_t>(height));
  std::int64_t kept = 0;
  for (std::int64_t y = 0; y < height; ++y) {
    RowRuns& r = runs[static_cast<std::size_t>(y)];
    r = RunsInRing(ring, y, width);
    kept += std::max(0, r.first.right - r.first.left) + std::max(0, r.second.right - r.second.left);
  }
  // A picture about the size of its box keeps everything, as it is.
  if (kept * 4 > std::int64_t(width) * height * 3) runs.clear();
  return runs;
}

}  // namespace

bool WorthCutting(const Placement& placement, int width, int height) {
  return !RunsWorthCutting(placement, width, height).empty();
}

SharedPicture MakeObjectPicture(ByteView bytes, const Keying& keying, const std::optional<Placement>& placement) {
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
  const std::vector<RowRuns> inRing =
      placement ? RunsWorthCutting(*placement, width, decoded->height) : std::vector<RowRuns>();
  for (auto& f : decoded->frames) {
    if (!inRing.empty()) {
      SourceFrame frame = CutFrame(f.pixels, width, key, inRing);
      frame.delayMs = f.delayMs;
      f.pixels = {};  // the whole frame goes as soon as its part is kept
      result->frames.push_back(std::move(frame));
      continue;
    }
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
