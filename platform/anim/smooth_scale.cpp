#include "platform/anim/smooth_scale.h"

#include <cmath>

namespace platform::anim::detail {

namespace {

// For each destination index, the source taps and their weights (summing to 1).
struct Taps {
  std::vector<int> first;  // first source index per destination index (may lie outside: clamped on use)
  std::vector<int> count;  // taps per destination index
  std::vector<float> weight;
  std::vector<std::size_t> start;  // where each destination index's weights begin
};

// Shrinking averages the source pixels each destination pixel covers, by the
// area covered; growing interpolates between the two nearest pixel centres.
Taps MakeTaps(int srcLen, int dstLen) {
  Taps t;
  const double scale = double(srcLen) / dstLen;
  t.first.resize(dstLen);
  t.count.resize(dstLen);
  t.start.resize(dstLen);
  for (int d = 0; d < dstLen; ++d) {
    t.start[d] = t.weight.size();
    if (scale > 1.0) {
      const double a = d * scale, b = (d + 1) * scale;
      const int lo = static_cast<int>(std::floor(a));
      const int hi = std::min(srcLen, static_cast<int>(std::ceil(b)));
      t.first[d] = lo;
      t.count[d] = hi - lo;
      for (int i = lo; i < hi; ++i)
        t.weight.push_back(static_cast<float>((std::min(b, i + 1.0) - std::max(a, double(i))) / scale));
    } else {
      const double centre = (d + 0.5) * scale - 0.5;
      const double lo = std::floor(centre);
      const auto f = static_cast<float>(centre - lo);
      t.first[d] = static_cast<int>(lo);
      t.count[d] = 2;
      t.weight.push_back(1.0f - f);
      t.weight.push_back(f);
    }
  }
  return t;
}

inline int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

inline std::uint32_t Pack(const float c[4]) {
  std::uint32_t out = 0;
  for (int k = 0; k < 4; ++k) {
    const int v = Clamp(static_cast<int>(c[k] + 0.5f), 0, 255);
    out |= std::uint32_t(v) << (8 * k);
  }
  // Rounding may lift a colour channel above alpha; keep the premultiplied form valid.
  const std::uint32_t a = out >> 24;
  for (int k = 0; k < 3; ++k) {
    const std::uint32_t ch = (out >> (8 * k)) & 0xFF;
    if (ch > a) out = (out & ~(0xFFu << (8 * k))) | (a << (8 * k));
  }
  return out;
}

}  // namespace

Raster SmoothScale(const Raster& src, int width, int height) {
  Raster out;
  out.width = width;
  out.height = height;
  if (width <= 0 || height <= 0 || src.width <= 0 || src.height <= 0) return out;
  if (width == src.width && height == src.height) {
    out.pixels = src.pixels;
    return out;
  }
  const Taps tx = MakeTaps(src.width, width);
  const Taps ty = MakeTaps(src.height, height);

  // Rows first, into width x src.height.
  std::vector<std::uint32_t> mid(static_cast<std::size_t>(width) * src.height);
  for (int y = 0; y < src.height; ++y) {
    const std::uint32_t* row = src.pixels.data() + static_cast<std::size_t>(y) * src.width;
    for (int d = 0; d < width; ++d) {
      float c[4] = {0, 0, 0, 0};
      const float* w = tx.weight.data() + tx.start[d];
      for (int k = 0; k < tx.count[d]; ++k) {
        const std::uint32_t p = row[Clamp(tx.first[d] + k, 0, src.width - 1)];
        for (int ch = 0; ch < 4; ++ch) c[ch] += w[k] * float((p >> (8 * ch)) & 0xFF);
      }
      mid[static_cast<std::size_t>(y) * width + d] = Pack(c);
    }
  }
  out.pixels.resize(static_cast<std::size_t>(width) * height);
  for (int d = 0; d < height; ++d) {
    const float* w = ty.weight.data() + ty.start[d];
    for (int x = 0; x < width; ++x) {
      float c[4] = {0, 0, 0, 0};
      for (int k = 0; k < ty.count[d]; ++k) {
        const int sy = Clamp(ty.first[d] + k, 0, src.height - 1);
        const std::uint32_t p = mid[static_cast<std::size_t>(sy) * width + x];
        for (int ch = 0; ch < 4; ++ch) c[ch] += w[k] * float((p >> (8 * ch)) & 0xFF);
      }
      out.pixels[static_cast<std::size_t>(d) * width + x] = Pack(c);
    }
  }
  return out;
}

}  // namespace platform::anim::detail
