#include "platform/anim/sprite.h"

#include <cmath>
#include <numbers>

namespace platform::anim::detail {

namespace {

struct SinCos {
  double sin, cos;
};

// Right angles exactly, so that those turns move pixels without blurring.
SinCos SinCosOf(int degrees) {
  switch (degrees) {
    case 0: return {0, 1};
    case 90: return {1, 0};
    case 180: return {0, -1};
    case 270: return {-1, 0};
    default: {
      const double r = degrees * std::numbers::pi / 180.0;
      return {std::sin(r), std::cos(r)};
    }
  }
}

std::int64_t ParityCeil(double exact, int original) {
  auto n = static_cast<std::int64_t>(std::ceil(exact - 1e-7));
  if ((n - original) % 2 != 0) ++n;
  return n;
}

// Bilinear sample of premultiplied pixels at (u, v) in pixel-index space;
// outside what the frame keeps everything is transparent, which gives soft
// edges.
template <class Fetch>
std::uint32_t Sample(const Fetch& fetch, double u, double v) {
  const double fu = std::floor(u), fv = std::floor(v);
  auto x0 = static_cast<std::int64_t>(fu), y0 = static_cast<std::int64_t>(fv);
  auto wx = static_cast<std::uint32_t>((u - fu) * 256.0 + 0.5);
  auto wy = static_cast<std::uint32_t>((v - fv) * 256.0 + 0.5);
  if (wx == 256) { ++x0; wx = 0; }
  if (wy == 256) { ++y0; wy = 0; }
  const std::uint32_t p00 = fetch(x0, y0), p10 = fetch(x0 + 1, y0);
  const std::uint32_t p01 = fetch(x0, y0 + 1), p11 = fetch(x0 + 1, y0 + 1);
  if ((p00 | p10 | p01 | p11) == 0) return 0;
  const std::uint32_t w00 = (256 - wx) * (256 - wy), w10 = wx * (256 - wy);
  const std::uint32_t w01 = (256 - wx) * wy, w11 = wx * wy;
  std::uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const std::uint32_t c = ((p00 >> shift) & 0xFF) * w00 + ((p10 >> shift) & 0xFF) * w10 +
                            ((p01 >> shift) & 0xFF) * w01 + ((p11 >> shift) & 0xFF) * w11;
    out |= ((c + 32768) >> 16) << shift;
  }
  return out;
}

// The pixels of a whole frame, without the cut frame's run lookup.
struct WholeFetch {
  const SourceFrame& f;
  std::uint32_t operator()(std::int64_t x, std::int64_t y) const {
    const Span& vis = f.visible;
    if (x < vis.left || x >= vis.right || y < vis.top || y >= vis.bottom) return 0;
    return f.pixels[static_cast<std::size_t>((y - vis.top) * (vis.right - vis.left) + (x - vis.left))];
  }
};

struct CutFetch {
  const SourceFrame& f;
  std::uint32_t operator()(std::int64_t x, std::int64_t y) const { return f.At(x, y); }
};

// The x range [from, to) of a row where u = u0 + x * du stays inside
// [lo, hi); narrowed from the range given.
void Narrow(double u0, double du, double lo, double hi, double& from, double& to) {
  if (du == 0) {
    if (u0 < lo || u0 >= hi) to = from;
    return;
  }
  double a = (lo - u0) / du, b = (hi - u0) / du;
  if (a > b) std::swap(a, b);
  from = std::max(from, a);
  to = std::min(to, b);
}

}  // namespace

Extent TurnedExtent(int width, int height, int degrees) {
  if (degrees == 0 || degrees == 180) return {width, height};
  if (degrees == 90 || degrees == 270) return {height, width};
  const SinCos sc = SinCosOf(degrees);
  const double w = std::abs(width * sc.cos) + std::abs(height * sc.sin);
  const double h = std::abs(width * sc.sin) + std::abs(height * sc.cos);
  return {ParityCeil(w, width), ParityCeil(h, height)};
}

Sprite Sprite::Unturned(const SourcePicture& pic, const SourceFrame& frame, const Span& clip) {
  Sprite s;
  s.extentWidth_ = pic.width;
  s.extentHeight_ = pic.height;
  if (frame.cut()) {
    const Span area = Intersect(frame.visible, clip);
    if (area.empty() || area.area() > kMaxTurnedPixels) return s;
    std::vector<std::uint32_t> work(static_cast<std::size_t>(area.area()));
    std::uint32_t* out = work.data();
    for (std::int64_t y = area.top; y < area.bottom; ++y)
      for (std::int64_t x = area.left; x < area.right; ++x) *out++ = frame.At(x, y);
    s.Adopt(std::move(work), area);
    return s;
  }
  s.visible_ = frame.visible;
  s.stride_ = s.visible_.right - s.visible_.left;
  if (!s.visible_.empty()) {
    s.rows_ = frame.pixels.data();
    s.spans_ = frame.rows.data();
  }
  return s;
}

namespace {

template <class Fetch>
void TurnRows(const Fetch& fetch, const SourceFrame& frame, const SinCos& sc, double srcCx, double srcCy,
              double dstCx, double dstCy, const Span& area, std::uint32_t* work) {
  const Span& v = frame.visible;
  const std::int64_t aw = area.right - area.left;
  for (std::int64_t y = area.top; y < area.bottom; ++y) {
    // Inverse turn of each destination pixel centre into the source, from
    // the extent's own origin: the same pixel gets the same value whatever
    // part of the extent is turned.
    const double ry = y + 0.5 - dstCy;
    const double rx0 = 0.5 - dstCx;
    const double u = rx0 * sc.cos + ry * sc.sin + srcCx - 0.5;
    const double vv = -rx0 * sc.sin + ry * sc.cos + srcCy - 0.5;
    // Only where the sample's taps can reach the visible box: along a
    // slanted thin hand that is a few pixels of each row.
    double from = double(area.left), to = double(area.right);
    Narrow(u, sc.cos, v.left - 1.0, double(v.right), from, to);
    Narrow(vv, -sc.sin, v.top - 1.0, double(v.bottom), from, to);
    const auto x0 = std::max<std::int64_t>(area.left, static_cast<std::int64_t>(std::floor(from)) - 1);
    const auto x1 = std::min<std::int64_t>(area.right, static_cast<std::int64_t>(std::ceil(to)) + 1);
    std::uint32_t* out = work + (y - area.top) * aw;
    for (std::int64_t x = x0; x < x1; ++x) out[x - area.left] = Sample(fetch, u + x * sc.cos, vv - x * sc.sin);
  }
}

}  // namespace

Sprite Sprite::Turned(const SourcePicture& pic, const SourceFrame& frame, int degrees, const Span& clip) {
  Sprite s;
  const Extent ext = TurnedExtent(pic.width, pic.height, degrees);
  s.extentWidth_ = static_cast<int>(ext.width);
  s.extentHeight_ = static_cast<int>(ext.height);
  if (frame.visible.empty()) return s;

  const SinCos sc = SinCosOf(degrees);
  const double srcCx = pic.width / 2.0, srcCy = pic.height / 2.0;
  const double dstCx = ext.width / 2.0, dstCy = ext.height / 2.0;

  // Only the area the visible pixels turn into is sampled: a thin hand on a
  // big transparent ground costs the hand, not the ground.
  const Span& v = frame.visible;
  double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
  for (double cx : {double(v.left), double(v.right)}) {
    for (double cy : {double(v.top), double(v.bottom)}) {
      const double rx = cx - srcCx, ry = cy - srcCy;
      const double dx = rx * sc.cos - ry * sc.sin + dstCx, dy = rx * sc.sin + ry * sc.cos + dstCy;
      minX = std::min(minX, dx); maxX = std::max(maxX, dx);
      minY = std::min(minY, dy); maxY = std::max(maxY, dy);
    }
  }
  Span area{static_cast<std::int64_t>(std::floor(minX)) - 1, static_cast<std::int64_t>(std::floor(minY)) - 1,
            static_cast<std::int64_t>(std::ceil(maxX)) + 1, static_cast<std::int64_t>(std::ceil(maxY)) + 1};
  area = Intersect(Intersect(area, Span{0, 0, ext.width, ext.height}), clip);
  if (area.empty() || area.area() > kMaxTurnedPixels) return s;

  std::vector<std::uint32_t> work(static_cast<std::size_t>(area.area()));
  if (frame.cut())
    TurnRows(CutFetch{frame}, frame, sc, srcCx, srcCy, dstCx, dstCy, area, work.data());
  else
    TurnRows(WholeFetch{frame}, frame, sc, srcCx, srcCy, dstCx, dstCy, area, work.data());
  s.Adopt(std::move(work), area);
  return s;
}

void Sprite::Adopt(std::vector<std::uint32_t> work, const Span& area) {
  const std::int64_t aw = area.right - area.left;
  const Span tight = VisibleBounds(work.data(), static_cast<int>(aw), Span{0, 0, aw, area.bottom - area.top});
  if (tight.empty()) return;
  ownedSpans_ = RowSpans(work.data(), static_cast<int>(aw), tight);
  for (auto& r : ownedSpans_) {
    r.left += static_cast<std::int32_t>(area.left);
    r.right += static_cast<std::int32_t>(area.left);
  }
  const std::int64_t tw = tight.right - tight.left;
  if (tight.area() == area.area()) {
    owned_ = std::move(work);  // nothing to cut away: no second copy
  } else {
    owned_.resize(static_cast<std::size_t>(tight.area()));
    for (std::int64_t y = tight.top; y < tight.bottom; ++y)
      std::copy_n(work.data() + y * aw + tight.left, tw, owned_.data() + (y - tight.top) * tw);
  }
  visible_ = Offset(tight, area.left, area.top);
  rows_ = owned_.data();
  spans_ = ownedSpans_.data();
  stride_ = tw;
}

}  // namespace platform::anim::detail
