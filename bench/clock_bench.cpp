// The clock's own costs, measured inside this process on Qt's offscreen
// platform with a manual time source: loading the default skin, decoding each
// picture the program carries, a second-hand step of the real clock as Qt
// paints it, and one whole day of the hands' cycle with the hourly chime on.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QPaintEvent>
#include <QWidget>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "assets/embedded_assets.h"
#include "bmp_maker.h"
#include "clock/globals.h"
#include "clock/handlers.h"
#include "clock/program.h"
#include "forms/form_ids.h"
#include "platform/core/lifecycle.h"
#include "platform/picture/picture.h"
#include "platform/platform.h"
#include "platform/qt/test_hooks.h"

namespace {

namespace fs = std::filesystem;
using namespace skinclock;

constexpr std::int64_t kSecondMs = 1000;
constexpr std::int64_t kDayMs = 24LL * 3600 * 1000;

// 配置.ini with "是否整点报时=1" under "[配置]", in GBK.
constexpr char kSettingsName[] = "\xE9\x85\x8D\xE7\xBD\xAE.ini";
constexpr char kChimeOnSettings[] =
    "[\xC5\xE4\xD6\xC3]\r\n\xCA\xC7\xB7\xF1\xD5\xFB\xB5\xE3\xB1\xA8\xCA\xB1=1\r\n";

// Sums the area of every paint event the face's box widget gets: what Qt
// actually repaints, strip by strip.
class PaintedArea : public QObject {
 public:
  std::int64_t area = 0;
  std::int64_t events = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      ++events;
      for (const QRect& r : static_cast<QPaintEvent*>(event)->region())
        area += std::int64_t(r.width()) * r.height();
    }
    return false;
  }
};

int ThreadCount() {
  int n = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator("/proc/self/task")) ++n;
  return n;
}

// A fresh program directory with the built skins and, unless asked, no
// settings file (so the default skin, chime off).
class ProgramFolder {
 public:
  explicit ProgramFolder(bool chimeOn = false) {
    std::string pattern = (fs::temp_directory_path() / "clock-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    dir_ = pattern;
    fs::copy(CLOCK_SKINS_DIR, dir_ / "skins", fs::copy_options::recursive);
    if (chimeOn) std::ofstream(dir_ / kSettingsName, std::ios::binary) << kChimeOnSettings;
  }
  ~ProgramFolder() {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  const fs::path& path() const { return dir_; }

 private:
  fs::path dir_;
};

// The clock as it starts from that directory: the main window loaded at the
// given local time. Ended as the program ends it.
class RunningClock {
 public:
  RunningClock(const ProgramFolder& folder, platform::DateTime local)
      : time_(std::make_unique<platform::ManualTimeSource>(local)) {
    platform::SetTimeSource(time_.get());
    platform::test_hooks::SetProgramDirectory(folder.path().string());
    platform::RegisterProgram(skinclock::Program());
    platform::InitRuntime();
    InitGlobals();
    platform::SetCleanupRoutine(CleanupGlobals);
    platform::LoadStartWindow(forms::kMainWindowId);
    platform::test_hooks::ProcessPostedEvents();
  }

  ~RunningClock() {
    if (platform::test_hooks::IsWindowLoaded(forms::kMainWindowId)) platform::DestroyUnit(forms::MainWindow, true);
    platform::test_hooks::ProcessPostedEvents();
    platform::RunCleanupRoutine();
    HourlyChime = 0;
    HourHandId = MinuteHandId = SecondHandId = OkButtonId = 0;
    platform::SetTimeSource(nullptr);
  }

  void Advance(std::int64_t ms) { platform::test_hooks::AdvanceBoxTime(*time_, ms); }

  // The face's box widget: the one child widget of the main window.
  QWidget* FaceWidget() const {
    QWidget* window = platform::test_hooks::WindowWidget(forms::kMainWindowId);
    const auto children = window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    return children.isEmpty() ? nullptr : children.front();
  }

 private:
  std::unique_ptr<platform::ManualTimeSource> time_;
};

constexpr platform::DateTime kMorning{2026, 12, 19, 10, 8, 30};

// The clock's own part of start-up: the main window built from its
// definition with its design-time pictures, the settings, the skin, the
// hands set (and the window closed again, outside the timing).
void BM_StartClock(benchmark::State& state) {
  ProgramFolder folder;
  for (auto _ : state) {
    auto clock = std::make_unique<RunningClock>(folder, kMorning);
    state.PauseTiming();
    clock.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StartClock)->Unit(benchmark::kMillisecond);

void BM_LoadSkin(benchmark::State& state) {
  ProgramFolder folder;
  RunningClock clock(folder, kMorning);
  for (auto _ : state) {
    LoadSkin(forms::FaceBox, HourHandId, MinuteHandId, SecondHandId);
    platform::test_hooks::ProcessPostedEvents();  // the repaint it asks for
  }
}
BENCHMARK(BM_LoadSkin)->Unit(benchmark::kMillisecond);

// A skin whose four files are one 8192 x 2700 BMP (no white in it), applied as
// the chooser applies it: LoadSkin into the running clock and the repaint it
// asks for. The face is stretched into the box; the hands stand at 10:08:30.
void BM_LoadHugeSkin(benchmark::State& state) {
  ProgramFolder folder;
  {
    const auto bmp =
        anim_test::MakeBmp(8192, 2700, [](int x, int y) { return ((x / 32 + y / 32) % 2) ? 0x2040C0u : 0xC08020u; });
    for (const auto& skin : fs::directory_iterator(folder.path() / "skins"))
      for (const auto& file : fs::directory_iterator(skin.path()))
        std::ofstream(file.path(), std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bmp.data()), std::streamsize(bmp.size()));
  }
  RunningClock clock(folder, kMorning);
  for (auto _ : state) {
    LoadSkin(forms::FaceBox, HourHandId, MinuteHandId, SecondHandId);
    platform::test_hooks::ProcessPostedEvents();
  }
  // What the process keeps once the freed decoding buffers have gone back.
  malloc_trim(0);
  long pages = 0, resident = 0;
  std::ifstream("/proc/self/statm") >> pages >> resident;
  state.counters["resident_MB"] = double(resident) * double(sysconf(_SC_PAGESIZE)) / 1e6;
}
BENCHMARK(BM_LoadHugeSkin)->Unit(benchmark::kMillisecond)->Iterations(5);

// One tick of the running clock, the timer pass and Qt's paint of what it
// changed; the area painted against the whole face.
void BM_ClockSecondStep(benchmark::State& state) {
  ProgramFolder folder;
  RunningClock clock(folder, kMorning);
  PaintedArea painted;
  QWidget* face = clock.FaceWidget();
  face->installEventFilter(&painted);
  clock.Advance(kSecondMs);  // past the start's full paint
  painted.area = painted.events = 0;
  const int threadsBefore = ThreadCount();
  std::int64_t steps = 0;
  for (auto _ : state) {
    clock.Advance(kSecondMs);
    ++steps;
  }
  face->removeEventFilter(&painted);
  state.counters["painted_px"] = benchmark::Counter(double(painted.area) / double(steps));
  state.counters["paints"] = benchmark::Counter(double(painted.events) / double(steps));
  state.counters["face_px"] = face->width() * face->height();
  state.counters["new_threads"] = ThreadCount() - threadsBefore;
}
BENCHMARK(BM_ClockSecondStep)->Unit(benchmark::kMicrosecond);

// 24 hours of test time from midnight: 86 400 ticks, 1440 re-syncs of the
// hands at the end of each rotation, 24 chimes of 26 frames.
void BM_DayOfCycle(benchmark::State& state) {
  ProgramFolder folder(/*chimeOn=*/true);
  RunningClock clock(folder, {2026, 12, 19, 0, 0, 0});
  PaintedArea painted;
  QWidget* face = clock.FaceWidget();
  face->installEventFilter(&painted);
  std::int64_t days = 0;
  for (auto _ : state) {
    clock.Advance(kDayMs);
    ++days;
  }
  face->removeEventFilter(&painted);
  state.counters["resyncs"] = 1440;
  state.counters["painted_px_per_s"] = benchmark::Counter(double(painted.area) / double(days * 86400));
  state.counters["paints_per_s"] = benchmark::Counter(double(painted.events) / double(days * 86400));
}
BENCHMARK(BM_DayOfCycle)->Unit(benchmark::kMillisecond);

// Each carried picture through the decoder the program uses for it.
struct Carried {
  std::string name;
  assets::Bytes bytes;
  bool face;  // DecodeFace (first image, no PNG) rather than DecodeObjectPicture
};

void BM_Decode(benchmark::State& state, Carried picture) {
  std::int64_t pixels = 0;
  for (auto _ : state) {
    std::optional<platform::picture::Picture> p = picture.face ? platform::picture::DecodeFace(picture.bytes)
                                                                : platform::picture::DecodeObjectPicture(picture.bytes);
    if (!p) {
      state.SkipWithError("the carried picture does not decode");
      return;
    }
    pixels = std::int64_t(p->width) * p->height * std::int64_t(p->frames.size());
    benchmark::DoNotOptimize(p);
  }
  state.SetBytesProcessed(state.iterations() * std::int64_t(picture.bytes.size()));
  state.counters["pixels"] = double(pixels);
}

void RegisterDecodes() {
  std::vector<Carried> pictures = {
      {"face.gif", assets::FaceGif(), true},
      {"hour_hand.gif", assets::HourHandGif(), false},
      {"minute_hand.gif", assets::MinuteHandGif(), false},
      {"second_hand.gif", assets::SecondHandGif(), false},
      {"chime.gif", assets::ChimeGif(), false},
      {"ok_normal.gif", assets::OkNormalGif(), false},
      {"ok_pressed.gif", assets::OkPressedGif(), false},
      {"ok_hover.gif", assets::OkHoverGif(), false},
  };
  for (const assets::IconImage& icon : assets::ProgramIconPngs())
    pictures.push_back({"icon_" + std::to_string(icon.size) + ".png", icon.png, false});
  for (const Carried& c : pictures)
    benchmark::RegisterBenchmark(("BM_Decode/" + c.name).c_str(), BM_Decode, c)
        ->Unit(benchmark::kMicrosecond);
}

}  // namespace

int main(int argc, char** argv) {
  // The clock runs in this process on Qt's offscreen platform.
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  std::string runtime = "/tmp/clock-bench-runtime-" + std::to_string(getuid());
  mkdir(runtime.c_str(), 0700);
  setenv("XDG_RUNTIME_DIR", runtime.c_str(), 0);
  RegisterDecodes();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
