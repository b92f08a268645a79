// Cost of the animation engine's everyday work: one second-hand step (turn,
// compose, the area handed to the window for repainting) and composing the
// whole clock face with its three hands.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "gif_maker.h"
#include "platform/anim/animation_box.h"

namespace {

using platform::anim::AnimationBox;
using platform::anim::ObjectId;
using platform::anim::ObjectTemplate;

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
  t.autoGetTransColor = true;
  t.rotateFollow = true;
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
  AnimationBox box{300, 300, 0xC0C0C0, 1, &counter};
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

void BM_SecondHandStep(benchmark::State& state) {
  Clock clock;
  clock.box.AutoRotateObject(clock.secondId, 6, 1000, std::nullopt, std::nullopt, 0);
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
  t.autoGetTransColor = true;
  t.playGif = true;
  t.gifAutoDestroy = 1;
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

}  // namespace

BENCHMARK_MAIN();
