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
// outside the visible box everything is transparent, which gives soft edges.
std::uint32_t Sample(const SourceFrame& f, double u, double v) {
  const double fu = std::floor(u), fv = std::floor(v);
  auto x0 = static_cast<std::int64_t>(fu), y0 = static_cast<std::int64_t>(fv);
  auto wx = static_cast<std::uint32_t>((u - fu) * 256.0 + 0.5);
  auto wy = static_cast<std::uint32_t>((v - fv) * 256.0 + 0.5);
  if (wx == 256) { ++x0; wx = 0; }
  if (wy == 256) { ++y0; wy = 0; }
  const Span& vis = f.visible;
  auto fetch = [&](std::int64_t x, std::int64_t y) -> std::uint32_t {
    if (x < vis.left || x >= vis.right || y < vis.top || y >= vis.bottom) return 0;
    return f.pixels[static_cast<std::size_t>((y - vis.top) * (vis.right - vis.left) + (x - vis.left))];
  };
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

Sprite Sprite::Unturned(const SourcePicture& pic, const SourceFrame& frame) {
  Sprite s;
  s.extentWidth_ = pic.width;
  s.extentHeight_ = pic.height;
  s.visible_ = frame.visible;
  s.stride_ = s.visible_.right - s.visible_.left;
  if (!s.visible_.empty()) {
    s.rows_ = frame.pixels.data();
    s.spans_ = frame.rows.data();
  }
  return s;
}

Sprite Sprite::Turned(const SourcePicture& pic, const SourceFrame& frame, int degrees) {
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
  area = Intersect(area, Span{0, 0, ext.width, ext.height});
  if (area.empty() || area.area() > kMaxTurnedPixels) return s;

  const std::int64_t aw = area.right - area.left;
  std::vector<std::uint32_t> work(static_cast<std::size_t>(area.area()));
  for (std::int64_t y = area.top; y < area.bottom; ++y) {
    // Inverse turn of each destination pixel centre into the source.
    const double ry = y + 0.5 - dstCy;
    const double rx0 = area.left + 0.5 - dstCx;
    double u = rx0 * sc.cos + ry * sc.sin + srcCx - 0.5;
    double vv = -rx0 * sc.sin + ry * sc.cos + srcCy - 0.5;
    // Only where the sample's taps can reach the visible box: along a
    // slanted thin hand that is a few pixels of each row.
    double from = 0, to = double(aw);
    Narrow(u, sc.cos, v.left - 1.0, double(v.right), from, to);
    Narrow(vv, -sc.sin, v.top - 1.0, double(v.bottom), from, to);
    const auto x0 = std::max<std::int64_t>(0, static_cast<std::int64_t>(std::floor(from)) - 1);
    const auto x1 = std::min<std::int64_t>(aw, static_cast<std::int64_t>(std::ceil(to)) + 1);
    std::uint32_t* out = work.data() + (y - area.top) * aw;
    for (std::int64_t x = x0; x < x1; ++x)
      out[x] = Sample(frame, u + x * sc.cos, vv - x * sc.sin);
  }

  const Span tight = VisibleBounds(work.data(), static_cast<int>(aw), Span{0, 0, aw, area.bottom - area.top});
  if (tight.empty()) return s;
  s.ownedSpans_ = RowSpans(work.data(), static_cast<int>(aw), tight);
  for (auto& r : s.ownedSpans_) {
    r.left += static_cast<std::int32_t>(area.left);
    r.right += static_cast<std::int32_t>(area.left);
  }
  const std::int64_t tw = tight.right - tight.left;
  if (tight.area() == area.area()) {
    s.owned_ = std::move(work);  // nothing to cut away: no second copy of a big picture
  } else {
    s.owned_.resize(static_cast<std::size_t>(tight.area()));
    for (std::int64_t y = tight.top; y < tight.bottom; ++y)
      std::copy_n(work.data() + y * aw + tight.left, tw, s.owned_.data() + (y - tight.top) * tw);
  }
  s.visible_ = Offset(tight, area.left, area.top);
  s.rows_ = s.owned_.data();
  s.spans_ = s.ownedSpans_.data();
  s.stride_ = tw;
  return s;
}

}  // namespace platform::anim::detail
