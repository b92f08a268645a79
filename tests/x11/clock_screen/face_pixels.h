// Reading the clock's pixels: sets of points, where two pictures differ,
// where the red second hand is and which way a group of pixels points.
#pragma once
#include <string>
#include <vector>

#include "harness_basics.h"
#include "screenshot.h"

namespace clockscreen {

// The face's centre, the pivot of every hand, in window coordinates.
inline constexpr x11test::Point kPivot{150, 150};
// Where the chime stands: 192 x 110 at (56, 96) of the face.
inline constexpr x11test::Rect kChimeArea{56, 96, 192, 110};

// A set of points of a width x height area, as a grid of flags.
class PointSet {
 public:
  PointSet(int width, int height) : width_(width), height_(height), in_(static_cast<size_t>(width) * height) {}
  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Contains(int x, int y) const {
    return x >= 0 && y >= 0 && x < width_ && y < height_ && in_[static_cast<size_t>(y) * width_ + x];
  }
  void Add(int x, int y) {
    if (x >= 0 && y >= 0 && x < width_ && y < height_) in_[static_cast<size_t>(y) * width_ + x] = true;
  }
  int Size() const;
  std::vector<x11test::Point> Points() const;
  // The points of this set that `other` lacks.
  PointSet Minus(const PointSet& other) const;
  // The points of this set that `other` holds too.
  PointSet Within(const PointSet& other) const;
  // The points farther than `radius` from the pivot.
  PointSet FartherThan(double radius) const;
  // Every point within `radius` (a square) of a point of the set.
  PointSet Grown(int radius) const;
  // A few of the points, for a failure message: "(x,y) (x,y) ... and N more".
  std::string Sample(size_t shown = 8) const;

 private:
  int width_, height_;
  std::vector<bool> in_;
};

// The pixels that are not exactly white.
PointSet NonWhitePixels(const x11test::Image& image);
// The points inside any of the rectangles, cut to width x height.
PointSet PointsOf(const std::vector<x11test::Rect>& rectangles, int width, int height);
// The pixels inside `area` where the two pictures differ.
PointSet DifferingPixels(const x11test::Image& a, const x11test::Image& b, x11test::Rect area);
// The pixels that are plainly red: the second hand's core. The face, the
// hour and minute hands hold no such colour.
PointSet RedPixels(const x11test::Image& image);
// The mean direction of the points seen from the pivot, in degrees clockwise
// from twelve o'clock (0 to 360); -1 for an empty set.
double MeanAngleFromPivot(const PointSet& points);
// The smallest difference of two angles in degrees (0 to 180).
double AngleBetween(double a, double b);
// The points that lie on none of the hands pointing at `angles`: farther than
// `halfWidth` pixels from every ray from the pivot in those directions, or
// farther than `maxRadius` from the pivot.
PointSet OffTheRays(const PointSet& points, const std::vector<double>& angles, double halfWidth, double maxRadius);

// The part `area` of a picture, as a picture of its own.
x11test::Image Crop(const x11test::Image& image, x11test::Rect area);

}  // namespace clockscreen
