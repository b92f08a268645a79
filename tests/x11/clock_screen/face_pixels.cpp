/*
 * Turns pictures and rectangles into sets of points, then narrows, combines and measures those
 * sets so that a test can say which pixels are wrong and which way a hand points. The set
 * operations leave their operands alone and return a new set of the left operand's size. Distances
 * and angles are taken from the fixed pivot, so they make sense only for points in window
 * coordinates.
 */
#include "face_pixels.h"

#include <cmath>
#include <numbers>
#include <sstream>

namespace clockscreen {

using x11test::Image;
using x11test::Pixel;
using x11test::Point;
using x11test::Rect;

int PointSet::Size() const {
  int n = 0;
  for (bool b : in_) n += b;
  return n;
}

std::vector<Point> PointSet::Points() const {
  std::vector<Point> points;
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      if (Contains(x, y)) points.push_back({x, y});
    }
  }
  return points;
}

PointSet PointSet::Minus(const PointSet& other) const {
  PointSet result(width_, height_);
  for (const Point& p : Points()) {
    if (!other.Contains(p.x, p.y)) result.Add(p.x, p.y);
  }
  return result;
}

PointSet PointSet::Within(const PointSet& other) const {
  PointSet result(width_, height_);
  for (const Point& p : Points()) {
    if (other.Contains(p.x, p.y)) result.Add(p.x, p.y);
  }
  return result;
}

PointSet PointSet::FartherThan(double radius) const {
  PointSet result(width_, height_);
  for (const Point& p : Points()) {
    // The limit itself is left out: with radius 100, (250, 150) is dropped and (251, 150) is kept.
    if (std::hypot(p.x - kPivot.x, p.y - kPivot.y) > radius) result.Add(p.x, p.y);
  }
  return result;
}

PointSet PointSet::Grown(int radius) const {
  PointSet result(width_, height_);
  for (const Point& p : Points()) {
    for (int dy = -radius; dy <= radius; ++dy) {
      // Points are read from this set and added to another, so new points do not grow in turn. One
      // point with radius 1 becomes a 3 x 3 block; Add drops what falls outside the area.
      for (int dx = -radius; dx <= radius; ++dx) result.Add(p.x + dx, p.y + dy);
    }
  }
  return result;
}

std::string PointSet::Sample(size_t shown) const {
  const std::vector<Point> points = Points();
  std::ostringstream out;
  for (size_t i = 0; i < points.size() && i < shown; ++i) out << points[i] << ' ';
  if (points.size() > shown) out << "and " << points.size() - shown << " more";
  return out.str();
}

PointSet NonWhitePixels(const Image& image) {
  PointSet set(image.Width(), image.Height());
  for (int y = 0; y < image.Height(); ++y) {
    for (int x = 0; x < image.Width(); ++x) {
      if (image.At(x, y).Rgb() != 0xFFFFFF) set.Add(x, y);
    }
  }
  return set;
}

PointSet PointsOf(const std::vector<Rect>& rectangles, int width, int height) {
  PointSet set(width, height);
  for (const Rect& r : rectangles) {
    for (int y = r.y; y < r.y + r.height; ++y) {
      for (int x = r.x; x < r.x + r.width; ++x) set.Add(x, y);
    }
  }
  return set;
}

PointSet DifferingPixels(const Image& a, const Image& b, Rect area) {
  // Large enough for both pictures: 300 x 200 and 200 x 300 give a 300 x 300 set.
  PointSet set(std::max(a.Width(), b.Width()), std::max(a.Height(), b.Height()));
  for (int y = area.y; y < area.y + area.height; ++y) {
    for (int x = area.x; x < area.x + area.width; ++x) {
      if (!(a.At(x, y) == b.At(x, y))) set.Add(x, y);
    }
  }
  return set;
}

PointSet RedPixels(const Image& image) {
  PointSet set(image.Width(), image.Height());
  for (int y = 0; y < image.Height(); ++y) {
    for (int x = 0; x < image.Width(); ++x) {
      const Pixel p = image.At(x, y);
      // Red must lead both other channels by more than 60: (120, 59, 59) counts, (120, 60, 60)
      // does not.
      if (p.a == 255 && p.r >= 120 && p.r > p.g + 60 && p.r > p.b + 60) set.Add(x, y);
    }
  }
  return set;
}

namespace {

double AngleOf(double dx, double dy) {
  // Screen y grows downwards: twelve o'clock is -y, three o'clock +x.
  double degrees = std::atan2(dx, -dy) * 180.0 / std::numbers::pi;
  // atan2 gives -180 to 180, so nine o'clock comes out as -90 and becomes 270.
  return degrees < 0 ? degrees + 360.0 : degrees;
}

}  // namespace

// Adds up unit vectors instead of averaging degrees, so directions on both sides of twelve o'clock
// work: 350 and 10 give about 0, not 180. Far and near points weigh the same.
double MeanAngleFromPivot(const PointSet& points) {
  double sx = 0, sy = 0;
  for (const Point& p : points.Points()) {
    const double dx = p.x - kPivot.x, dy = p.y - kPivot.y;
    const double r = std::hypot(dx, dy);
    // The pivot itself has no direction and would divide by zero.
    if (r < 1) continue;
    sx += dx / r;
    sy += dy / r;
  }
  if (sx == 0 && sy == 0) return -1;
  return AngleOf(sx, sy);
}

double AngleBetween(double a, double b) {
  const double d = std::fmod(std::abs(a - b), 360.0);
  // Takes the shorter way round: 350 and 10 differ by 340, which gives 20.
  return d > 180 ? 360 - d : d;
}

PointSet OffTheRays(const PointSet& points, const std::vector<double>& angles, double halfWidth, double maxRadius) {
  PointSet off(points.Width(), points.Height());
  for (const Point& p : points.Points()) {
    const double dx = p.x - kPivot.x, dy = p.y - kPivot.y;
    bool near = false;
    for (double angle : angles) {
      const double radians = angle * std::numbers::pi / 180.0;
      const double ux = std::sin(radians), uy = -std::cos(radians);
      // Splits the offset into its length along the ray and its distance from it. For angle 90 the
      // point (200, 153) has along 50 and across 3.
      const double along = dx * ux + dy * uy, across = std::abs(dx * uy - dy * ux);
      // The lower bound on along rejects the opposite direction but lets a hand reach halfWidth
      // behind the pivot.
      near = near || (along >= -halfWidth && across <= halfWidth);
    }
    if (!near || std::hypot(dx, dy) > maxRadius) off.Add(p.x, p.y);
  }
  return off;
}

Image Crop(const Image& image, Rect area) {
  Image part(area.width, area.height);
  for (int y = 0; y < area.height; ++y) {
    for (int x = 0; x < area.width; ++x) part.Set(x, y, image.At(area.x + x, area.y + y));
  }
  return part;
}

}  // namespace clockscreen
