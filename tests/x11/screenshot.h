// Screenshots: what the X server shows, as an RGBA picture a test can read
// pixel by pixel and save as PNG for a person to look at.
#pragma once

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string_view>
#include <vector>

#include "harness_basics.h"
#include "x11_types.h"

namespace x11test {

struct Pixel {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
  static Pixel FromRgb(std::uint32_t rgb) {
    return {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
            static_cast<std::uint8_t>(rgb), 255};
  }
  std::uint32_t Rgb() const { return (std::uint32_t{r} << 16) | (std::uint32_t{g} << 8) | b; }
  friend bool operator==(const Pixel&, const Pixel&) = default;
};
// "#RRGGBB", with "/AA" when not opaque.
std::ostream& operator<<(std::ostream& out, const Pixel& p);

class Image {
 public:
  Image() = default;
  Image(int width, int height);  // all transparent black
  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return width_ == 0 || height_ == 0; }
  // Transparent black outside the picture.
  Pixel At(int x, int y) const;
  void Set(int x, int y, Pixel p);
  // Width * height * 4 bytes, rows top to bottom, R G B A.
  const std::vector<std::uint8_t>& Rgba() const { return rgba_; }
  // How many pixels have this colour (alpha included).
  size_t Count(Pixel p) const;

 private:
  int width_ = 0, height_ = 0;
  std::vector<std::uint8_t> rgba_;
};

// The screen inside `area` (root coordinates). Parts of the area off the
// screen stay transparent, so pixel (x, y) is always area.x + x, area.y + y.
Image CaptureArea(Display* display, Rect area);
Image CaptureScreen(Display* display);
// The window's rectangle as the screen shows it: outside a shaped window's
// shape, whatever lies below (the root colour on a bare server).
Image CaptureWindow(Display* display, Window window);

// Writes an 8-bit RGBA PNG, creating the folders; false (and a test
// failure) when it cannot.
bool SavePng(const Image& image, const std::filesystem::path& path);

// The folder for the current test's files: <output root>/<suite>/<test>,
// where the root is $X11_TEST_OUTPUT_DIR or <build>/test-output. Emptied on
// its first use by each test, so it only holds the latest run.
std::filesystem::path TestOutputDir();
// Saves the whole screen as TestOutputDir()/<name>.png; returns the path.
std::filesystem::path SaveScreenshot(Display* display, std::string_view name);

}  // namespace x11test
