/*
 * Copies parts of the X screen into RGBA images and writes images as PNG files into a directory
 * for the running test. CaptureScreen and CaptureWindow choose a rectangle and leave the reading
 * to CaptureArea, which reads the root window, so anything lying over a window is in its picture
 * too. SaveScreenshot joins capture, output directory and SavePng. A failed capture or write is
 * recorded as a test failure and does not throw.
 */
#include "screenshot.h"

// GoogleTest before Xlib: Xlib's None macro breaks gtest's own None.
#include <gtest/gtest.h>
#include <X11/Xutil.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iomanip>
#include <memory>
#include <set>

#include "window_query.h"
#include "x_server.h"

#ifndef X11_TEST_OUTPUT_ROOT
#define X11_TEST_OUTPUT_ROOT "test-output"
#endif

namespace x11test {

namespace {

// Where a channel sits in a pixel value, and how many bits it has.
struct ChannelLayout {
  int shift = 0;
  int bits = 0;
  // Counts the zero bits below the mask, then the ones in it: 0xF800 gives shift 11 and bits 5. A
  // zero mask leaves both at 0, and Extract then returns 0.
  explicit ChannelLayout(unsigned long mask) {
    if (mask == 0) return;
    while (!((mask >> shift) & 1)) ++shift;
    while ((mask >> (shift + bits)) & 1) ++bits;
  }
  std::uint8_t Extract(unsigned long pixel) const {
    if (bits == 0) return 0;
    const unsigned long value = (pixel >> shift) & ((1ul << bits) - 1);
    // Wide channels keep their top eight bits; narrow ones are stretched so that their maximum
    // becomes 255. With 5 bits, 31 gives 255 and 16 gives 131.
    return static_cast<std::uint8_t>(bits >= 8 ? value >> (bits - 8) : value * 255 / ((1ul << bits) - 1));
  }
};

std::string SafeName(std::string name) {
  for (char& c : name) {
    // Parameterised tests have slashes in their names, which would otherwise add directory levels:
    // "Sizes/Clock" becomes "Sizes_Clock".
    if (c == '/' || c == '\\' || c == ' ') c = '_';
  }
  return name;
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const Pixel& p) {
  const auto flags = out.flags();
  out << '#' << std::hex << std::uppercase << std::setfill('0') << std::setw(6) << p.Rgb();
  // Alpha is shown only when not opaque, so 127 adds "/7F". The cast to int makes it print as a
  // number, not a character.
  if (p.a != 255) out << '/' << std::setw(2) << int{p.a};
  out.flags(flags);
  return out;
}

// Negative sizes become 0, and a new image starts with all bytes zero, that is, transparent.
Image::Image(int width, int height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      rgba_(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0) {}

Pixel Image::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
  // Rows are packed without padding, four bytes a pixel: in an image 10 wide, (3, 2) starts at
  // byte (2 * 10 + 3) * 4 = 92. Set and SavePng rely on the same layout.
  const std::uint8_t* p = &rgba_[(static_cast<size_t>(y) * width_ + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

void Image::Set(int x, int y, Pixel pixel) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  std::uint8_t* p = &rgba_[(static_cast<size_t>(y) * width_ + x) * 4];
  p[0] = pixel.r;
  p[1] = pixel.g;
  p[2] = pixel.b;
  p[3] = pixel.a;
}

size_t Image::Count(Pixel pixel) const {
  size_t n = 0;
  for (size_t i = 0; i < rgba_.size(); i += 4) {
    n += rgba_[i] == pixel.r && rgba_[i + 1] == pixel.g && rgba_[i + 2] == pixel.b && rgba_[i + 3] == pixel.a;
  }
  return n;
}

Image CaptureArea(Display* display, Rect area) {
  Image image(area.width, area.height);
  const int screen = DefaultScreen(display);
  // XGetImage fails for an area that reaches beyond the screen, so only the visible part is
  // requested. The rest of the image keeps alpha 0, while captured pixels get 255.
  const int left = std::max(area.x, 0), top = std::max(area.y, 0);
  const int right = std::min(area.x + area.width, DisplayWidth(display, screen));
  const int bottom = std::min(area.y + area.height, DisplayHeight(display, screen));
  if (right <= left || bottom <= top) return image;

  XErrorTrap trap(display);
  XImage* shot = XGetImage(display, DefaultRootWindow(display), left, top, static_cast<unsigned>(right - left),
                           static_cast<unsigned>(bottom - top), AllPlanes, ZPixmap);
  if (trap.Failed() || !shot) {
    if (shot) XDestroyImage(shot);
    ADD_FAILURE() << "XGetImage failed for " << area;
    return image;
  }
  const ChannelLayout red(shot->red_mask), green(shot->green_mask), blue(shot->blue_mask);
  // 32 bits a pixel in host order is what Xvfb gives at depth 24; read
  // those directly, anything else through XGetPixel.
  const bool direct = shot->bits_per_pixel == 32 && shot->byte_order == LSBFirst;
  for (int y = 0; y < shot->height; ++y) {
    // Steps by bytes_per_line, since the server may pad rows beyond the width.
    const char* row = shot->data + static_cast<size_t>(y) * static_cast<size_t>(shot->bytes_per_line);
    for (int x = 0; x < shot->width; ++x) {
      unsigned long value = 0;
      if (direct) {
        std::uint32_t word;
        std::memcpy(&word, row + static_cast<size_t>(x) * 4, 4);
        value = word;
      } else {
        value = XGetPixel(shot, x, y);
      }
      // Shifts the clipped part back to its place: with area.x at -10, left is 0 and the first
      // captured column lands at x = 10.
      image.Set(left - area.x + x, top - area.y + y, {red.Extract(value), green.Extract(value), blue.Extract(value), 255});
    }
  }
  XDestroyImage(shot);
  return image;
}

Image CaptureScreen(Display* display) {
  const int screen = DefaultScreen(display);
  return CaptureArea(display, {0, 0, DisplayWidth(display, screen), DisplayHeight(display, screen)});
}

Image CaptureWindow(Display* display, Window window) {
  const auto geometry = WindowGeometry(display, window);
  if (!geometry) {
    ADD_FAILURE() << "CaptureWindow: window 0x" << std::hex << window << " is gone";
    return {};
  }
  return CaptureArea(display, *geometry);
}

namespace {

// libpng reports errors by longjmp, so this frame holds no C++ objects.
bool WritePng(FILE* file, png_uint_32 width, png_uint_32 height, png_bytepp rows) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  // A libpng error in the calls below jumps back here with a non-zero value, so this has to be set
  // up before them.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool SavePng(const Image& image, const std::filesystem::path& path) {
  std::error_code error;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), error);
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
  if (!file || image.Empty()) {
    ADD_FAILURE() << "cannot write " << path << (image.Empty() ? " (empty image)" : "");
    return false;
  }
  std::vector<png_bytep> rows(static_cast<size_t>(image.Height()));
  for (int y = 0; y < image.Height(); ++y) {
    // The rows point into the image's own bytes, without a copy. libpng's signature wants them
    // non-const, but writing only reads them.
    rows[y] = const_cast<png_bytep>(image.Rgba().data() + static_cast<size_t>(y) * image.Width() * 4);
  }
  if (!WritePng(file.get(), static_cast<png_uint_32>(image.Width()), static_cast<png_uint_32>(image.Height()),
                rows.data())) {
    ADD_FAILURE() << "libpng failed writing " << path;
    return false;
  }
  // Flushes by hand because the unique_ptr drops the result of fclose, and a full disk might show
  // only when the buffer is written out.
  if (std::fflush(file.get()) != 0) {
    ADD_FAILURE() << "cannot write " << path;
    return false;
  }
  return true;
}

std::filesystem::path TestOutputDir() {
  const char* fromEnv = std::getenv("X11_TEST_OUTPUT_DIR");
  std::filesystem::path root = fromEnv && *fromEnv ? fromEnv : X11_TEST_OUTPUT_ROOT;
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string suite = test ? SafeName(test->test_suite_name()) : "no-suite";
  const std::string name = test ? SafeName(test->name()) : "no-test";
  const std::filesystem::path dir = root / suite / name;
  // Empty it once per test per run; later calls in the same test keep files.
  static std::set<std::filesystem::path> cleared;
  std::error_code error;
  // insert reports true only the first time a directory is seen in this process, so pictures of an
  // earlier run go and those of this test stay.
  if (cleared.insert(dir).second) std::filesystem::remove_all(dir, error);
  std::filesystem::create_directories(dir, error);
  return dir;
}

std::filesystem::path SaveScreenshot(Display* display, std::string_view name) {
  const auto path = TestOutputDir() / (std::string(name) + ".png");
  // The path is returned even if saving failed, as SavePng has recorded the failure by then. Using
  // a name twice in one test overwrites the first picture.
  SavePng(CaptureScreen(display), path);
  return path;
}

}  // namespace x11test
