// Cost of the animation engine's everyday work: one second-hand step (turn,
// compose, the area handed to the window for repainting), composing the
// whole clock face with its three hands, and the same for a second hand far
// larger than the box.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bmp_maker.h"
#include "gif_maker.h"
#include "platform/anim/animation_box.h"

namespace {

using platform::anim::AnimationBox;
using platform::anim::ObjectId;
using platform::anim::ObjectTemplate;
using platform::anim::PictureDrawMode;

constexpr std::uint32_t kWhite = 0xFFFFFF;

// A face of many colours (a dial with rings), as busy as a real one.
std::vector<std::uint8_t> Face() {
  std::vector<std::uint32_t> px(300 * 300);
  for (int y = 0; y < 300; ++y) {
    for (int x = 0; x < 300; ++x) {
      const int dx = x - 150, dy = y - 150;
      const int ring = (dx * dx + dy * dy) / 700;  // 0..64
      px[y * 300 + x] = ring > 32 ? 0x102040 : (0x000080 + ring * 0x040302);
    }
  }
  return anim_test::MakeGif(300, 300, px);
}

std::vector<std::uint8_t> Hand(int halfWidth, int top, std::uint32_t colour) {
  return anim_test::MakeGif(300, 300, anim_test::Filled(300, 300, kWhite, 153 - halfWidth, top, 153 + halfWidth, 143, colour));
}

ObjectTemplate HandTemplate(const std::vector<std::uint8_t>& bytes) {
  ObjectTemplate t;
  t.picture = {bytes.data(), bytes.size()};
  t.topLeftPixelTransparent = true;
  t.turnsWithAngle = true;
  return t;
}

class AreaCounter : public platform::anim::BoxListener {
 public:
  void OnInvalidate(const platform::anim::Rect& r) override { area += std::int64_t(r.width()) * r.height(); }
  std::int64_t area = 0;
};

struct Clock {
  std::vector<std::uint8_t> face = Face();
  std::vector<std::uint8_t> hour = Hand(4, 84, 0xE0E080);
  std::vector<std::uint8_t> minute = Hand(2, 62, 0xE0E0A0);
  std::vector<std::uint8_t> second = Hand(1, 53, 0xFF0000);
  AreaCounter counter;
  AnimationBox box{300, 300, 0xC0C0C0, PictureDrawMode::Stretched, &counter};
  ObjectId secondId = 0;

  Clock() {
    box.SetBackgroundPicture({face.data(), face.size()});
    const ObjectId h = box.CreateObject(HandTemplate(hour), 0, 0, true, 0);
    const ObjectId m = box.CreateObject(HandTemplate(minute), 0, 0, true, 0);
    secondId = box.CreateObject(HandTemplate(second), 0, 0, true, 0);
    box.SetObjectAngle(h, 307);
    box.SetObjectAngle(m, 222);
    box.SetObjectAngle(secondId, 36);
  }
};

// One step of the hand `id` (6 degrees a second) for each iteration, with
// the area reported for repainting.
void StepEachIteration(benchmark::State& state, Clock& clock, ObjectId id) {
  clock.box.AutoRotateObject(id, 6, 1000, std::nullopt, std::nullopt, 0);
  benchmark::DoNotOptimize(clock.box.Pixels());
  std::int64_t now = 0;
  clock.counter.area = 0;
  for (auto _ : state) {
    now += 1000;
    clock.box.TimerPass(now);
    benchmark::DoNotOptimize(clock.box.Pixels());
  }
  state.counters["repainted_px"] =
      benchmark::Counter(double(clock.counter.area), benchmark::Counter::kAvgIterations);
}

void BM_SecondHandStep(benchmark::State& state) {
  Clock clock;
  StepEachIteration(state, clock, clock.secondId);
}
BENCHMARK(BM_SecondHandStep);

void BM_FullRecompose(benchmark::State& state) {
  Clock clock;
  for (auto _ : state) {
    clock.box.RedrawAll();
    benchmark::DoNotOptimize(clock.box.Pixels());
  }
  state.counters["repainted_px"] = 300 * 300;
}
BENCHMARK(BM_FullRecompose);

// The hourly chime from creation to removal: an object of 26 frames made from
// the same template each time (decoded once), played through, removed.
void BM_ChimePlay(benchmark::State& state) {
  std::vector<anim_test::TestFrame> frames;
  for (int i = 0; i < 26; ++i)
    frames.push_back({anim_test::Filled(192, 110, kWhite, 20 + i * 5, 10, 60 + i * 5, 100, 0x8000 + i * 0x10), 250});
  const auto gif = anim_test::MakeGif(192, 110, frames);
  ObjectTemplate t;
  t.picture = {gif.data(), gif.size()};
  t.topLeftPixelTransparent = true;
  t.playsAnimation = true;
  t.removedAfterOnePlay = true;
  Clock clock;
  std::int64_t now = 0;
  for (auto _ : state) {
    clock.box.CreateObject(t, 56, 96, true, now);
    while (auto due = clock.box.NextDueMs()) {
      now = *due;
      clock.box.TimerPass(now);
    }
  }
}
BENCHMARK(BM_ChimePlay);

// A second hand of `width` x `height` that covers all of its picture (no
// white at all: every pixel turns and is drawn), as a skin's BMP gives it.
std::vector<std::uint8_t> SolidHand(int width, int height) {
  return anim_test::MakeBmp(width, height,
                            [](int x, int y) { return ((x / 32 + y / 32) % 2) ? 0x2040C0u : 0xC08020u; });
}

// A step of the second hand with such a picture over the steps of a whole
// minute (the box's share of the picture changes with the angle), given as
// LoadSkin gives it (white transparent) while the hand stands at 0 degrees:
// with its top-left at (0, 0), as the clock places its hands (range 2 = 0),
// or centred on the box (range 2 = 1), where it covers the whole box at
// every angle: the most a step can cost.
void BM_LargeHandStep(benchmark::State& state) {
  const int w = int(state.range(0)), h = int(state.range(1));
  const auto hand = SolidHand(w, h);
  Clock clock;
  ObjectTemplate t;
  t.turnsWithAngle = true;
  const bool centred = state.range(2) != 0;
  const ObjectId id = clock.box.CreateObject(t, centred ? 150 - w / 2 : 0, centred ? 150 - h / 2 : 0, true, 0);
  clock.box.SetObjectPicture(id, {hand.data(), hand.size()}, kWhite, 0);
  StepEachIteration(state, clock, id);
  state.counters["held_MB"] = double(clock.box.Info(id)->heldBytes) / 1e6;
}
BENCHMARK(BM_LargeHandStep)
    ->Args({300, 300, 0})
    ->Args({8192, 2700, 0})
    ->Args({300, 300, 1})
    ->Args({8192, 2700, 1})
    ->ArgNames({"w", "h", "centred"})
    ->Unit(benchmark::kMicrosecond);

// Giving the second hand that picture: decoding, keeping what the box can
// show, the first turn (the engine's part of applying a skin).
void BM_LargeHandPicture(benchmark::State& state) {
  const auto hand = SolidHand(int(state.range(0)), int(state.range(1)));
  Clock clock;
  for (auto _ : state) {
    clock.box.SetObjectPicture(clock.secondId, {hand.data(), hand.size()}, kWhite, 0);
    benchmark::DoNotOptimize(clock.box.Pixels());
  }
}
BENCHMARK(BM_LargeHandPicture)->Args({300, 300})->Args({8192, 2700})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
