/*
 * Prepares the clock's settings and faked time, starts it, and judges its state from what the
 * screen shows. StartClock comes first and yields the window that Shot and ExpectEscapeEndsClock
 * work on. Failures are reported to the running test, and callers also get an empty image or
 * kNoWindow to stop on.
 */
#include "clock_run.h"

#include "face_gif.h"
#include "window_query.h"

namespace clockscreen {

using namespace x11test;

namespace {

// On the face at the numerals IX, III, XII and VI, farther out than any hand
// reaches; one of them is on the screen however narrow or low it is.
constexpr Point kFaceProbes[] = {{20, 150}, {280, 150}, {150, 20}, {150, 280}};

}  // namespace

std::string SettingsIni(std::string_view skinGbk, bool chime) {
  std::string ini = "[\xC5\xE4\xD6\xC3]\r\n";                 // [配置]
  ini += "\xC6\xA4\xB7\xF4\xCE\xC4\xBC\xFE\xC3\xFB=";          // 皮肤文件名=
  ini += skinGbk;
  ini += "\r\n\xCA\xC7\xB7\xF1\xD5\xFB\xB5\xE3\xB1\xA8\xCA\xB1=";  // 是否整点报时=
  ini += chime ? "1" : "0";
  ini += "\r\n";
  return ini;
}

std::optional<ProgramOptions> ClockAt(const std::string& when) {
  if (LibFaketimePath().empty()) return std::nullopt;
  ProgramOptions options = ClockProgram();
  // With "@" libfaketime takes the time as a starting point and runs on from it; without it the
  // clock would stand still.
  std::string at = "@";  // appended: GCC 12 at -O3 warns falsely on "..." + string
  at += when;
  options.environment = FakeTimeEnvironment(at);
  options.environment.insert_or_assign("FAKETIME_DONT_FAKE_MONOTONIC", std::string("1"));
  return options;
}

Image DefaultFace(const ProgramRun& run) {
  const auto path = run.PathOf(std::string(kDefaultSkinDir) + "/" + std::string(kFaceFileName));
  std::optional<Image> face = DecodeGifFirstImage(path);
  if (!face) {
    ADD_FAILURE() << "giflib cannot read the default face " << path;
    return {};
  }
  return *face;
}

Window StartClock(ProgramRun& run, XServer& server) {
  run.Start();
  const Window window = run.WaitForWindow();
  if (window == kNoWindow) return kNoWindow;
  const Pixel root = Pixel::FromRgb(server.Options().rootRgb);
  // A window can exist before anything is drawn in it, so the screen is captured anew on each try
  // until one probe shows paint.
  const bool painted = WaitUntil([&] {
    const Image shot = Shot(server.display(), window);
    for (Point probe : kFaceProbes) {
      const Pixel p = shot.At(probe.x, probe.y);
      // Opaque alone is not enough: the root's own colour at a probe means that the face is not
      // there yet.
      if (p.a == 255 && !(p == root)) return true;
    }
    return false;
  });
  if (!painted) {
    ADD_FAILURE() << "the clock never painted its window; " << run.Describe();
    return kNoWindow;
  }
  return window;
}

Image Shot(Display* display, Window window) {
  // The geometry is asked for on each call, so a shot follows a window that has moved.
  const auto geometry = WindowGeometry(display, window);
  return geometry ? CaptureArea(display, *geometry) : Image{};
}

void SaveShot(const Image& image, std::string_view name) {
  SavePng(image, TestOutputDir() / (std::string(name) + ".png"));
}

void ExpectEscapeEndsClock(ProgramRun& run, Display* display, Window window) {
  // A failed ASSERT leaves only this function; the calling test carries on.
  ASSERT_TRUE(GiveFocus(display, window));
  ASSERT_TRUE(TapKey(display, "Escape"));
  EXPECT_EQ(run.WaitForExit(), 0) << run.Describe();
}

}  // namespace clockscreen
