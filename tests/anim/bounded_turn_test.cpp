// Pictures far larger than their box: the box turns and keeps only what can
// land inside it, and must draw, hit and place exactly what turning the whole
// picture gives. The whole turn is what a box large enough to hold every
// angle of the picture draws; the box under test is a 300 x 300 window of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "bmp_maker.h"
#include "recorder.h"

namespace anim_test {
namespace {

constexpr int kSide = 300;

// Blocks of many colours with diagonal white stripes (keyed out): hard
// edges, holes and soft turned borders everywhere.
std::vector<std::uint32_t> Pattern(int w, int h) {
  std::vector<std::uint32_t> px(static_cast<std::size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      px[static_cast<std::size_t>(y) * w + x] =
          ((x + y) / 23) % 5 == 0 ? kWhite : ((x / 16) % 16) * 0x101000u + ((y / 16) % 15) * 0x11u + 0x000040u;
  return px;
}

enum class Given { ByPicture, ByTemplate };

struct Case {
  const char* name;
  int width, height;
  int left, top;
  int firstAngle;  // set before the picture comes
};

// One object in a box `boxW` x `boxH`, its top-left at (left, top).
struct Scene {
  Scene(const Case& c, const std::vector<std::uint8_t>& gif, Given given, int boxW, int boxH, int dx, int dy)
      : box(boxW, boxH, 0x302010, PictureDrawMode::TopLeft, nullptr) {
    ObjectTemplate t;
    t.turnsWithAngle = true;
    t.angle = c.firstAngle;
    if (given == Given::ByTemplate) {
      t.picture = View(gif);
      t.topLeftPixelTransparent = true;
    }
    id = box.CreateObject(t, c.left + dx, c.top + dy, true, 0);
    if (given == Given::ByPicture) box.SetObjectPicture(id, View(gif), 0xFFFFFF, 0);
  }
  AnimationBox box;
  ObjectId id = 0;
};

// Offsets and size of a box that holds the object at every angle and the
// 300 x 300 box at (dx, dy).
struct Whole {
  int dx, dy, width, height;
};
Whole WholeFor(const Case& c) {
  const int reach = static_cast<int>(std::ceil(std::hypot(c.width, c.height) / 2)) + 4;
  const int cx = c.left + c.width / 2, cy = c.top + c.height / 2;  // the centre at every angle
  Whole w{};
  w.dx = std::max(0, reach - cx);
  w.dy = std::max(0, reach - cy);
  w.width = std::max(w.dx + kSide, w.dx + cx + reach);
  w.height = std::max(w.dy + kSide, w.dy + cy + reach);
  return w;
}

void ExpectSameAsWhole(const Scene& bounded, const Scene& whole, const Whole& at, const std::string& what) {
  const auto b = *bounded.box.Info(bounded.id), w = *whole.box.Info(whole.id);
  ASSERT_EQ(b.left + at.dx, w.left) << what;
  ASSERT_EQ(b.top + at.dy, w.top) << what;
  ASSERT_EQ(b.width, w.width) << what;
  ASSERT_EQ(b.height, w.height) << what;
  int differing = 0, firstX = -1, firstY = -1;
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      const bool same = bounded.box.Pixels()[y * kSide + x] == whole.box.Pixels()[(y + at.dy) * at.width + x + at.dx] &&
                        bounded.box.HitTest(x, y) == whole.box.HitTest(x + at.dx, y + at.dy);
      if (!same && differing++ == 0) firstX = x, firstY = y;
    }
  }
  EXPECT_EQ(differing, 0) << what << ": first at (" << firstX << ", " << firstY << ")";
}

TEST(BoundedTurn, DrawsHitsAndPlacesWhatTheWholeTurnGives) {
  const Case cases[] = {
      {"larger than the box, centred on it", 1000, 700, 150 - 500, 150 - 350, 0},
      {"a wide hand at the top-left corner", 1400, 420, 0, 0, 0},
      {"odd sides, partly outside, turned before", 901, 603, -451, -211, 30},
      {"centre outside the box, only an edge reaches in", 1300, 160, -1120, 230, 0},
      {"far outside, never lands in the box", 400, 400, 2000, 1500, 0},
      {"smaller than the box", 120, 80, 50, 60, 77},
  };
  const int angles[] = {1, 37, 45, 90, 133, 180, 226, 270, 314, 359, 0};
  for (const Case& c : cases) {
    const auto gif = MakeGif(c.width, c.height, Pattern(c.width, c.height));
    const Whole at = WholeFor(c);
    for (const Given given : {Given::ByPicture, Given::ByTemplate}) {
      const std::string how = given == Given::ByPicture ? " (SetObjectPicture)" : " (template)";
      Scene bounded(c, gif, given, kSide, kSide, 0, 0);
      Scene whole(c, gif, given, at.width, at.height, at.dx, at.dy);
      ExpectSameAsWhole(bounded, whole, at, c.name + how + " as given");
      for (const int a : angles) {
        bounded.box.SetObjectAngle(bounded.id, a);
        whole.box.SetObjectAngle(whole.id, a);
        ExpectSameAsWhole(bounded, whole, at, c.name + how + " at " + std::to_string(a));
      }
    }
  }
}

// A picture placed while it does not follow its angle, then turned by a
// rotation that switches the following on: the centre it had unturned holds.
TEST(BoundedTurn, ARotationStartedLaterTurnsAboutTheSameCentre) {
  const Case c{"", 1200, 500, -100, -50, 0};
  const auto gif = MakeGif(c.width, c.height, Pattern(c.width, c.height));
  const Whole at = WholeFor(c);
  auto make = [&](int boxW, int boxH, int dx, int dy) {
    auto s = std::make_unique<Scene>(c, gif, Given::ByTemplate, boxW, boxH, dx, dy);
    ObjectTemplate still;
    still.angle = 200;  // stored, not shown: the picture does not follow it
    s->id = s->box.CreateObject(still, c.left + dx, c.top + dy, true, 0);
    s->box.SetObjectPicture(s->id, View(gif), 0xFFFFFF, 0);
    return s;
  };
  auto bounded = make(kSide, kSide, 0, 0);
  auto whole = make(at.width, at.height, at.dx, at.dy);
  ExpectSameAsWhole(*bounded, *whole, at, "unturned");
  for (auto* s : {bounded.get(), whole.get()}) ASSERT_TRUE(s->box.AutoRotateObject(s->id, 7, 1000, {}, {}, 0));
  ExpectSameAsWhole(*bounded, *whole, at, "turned to 200 by the rotation");
  for (int pass = 1; pass <= 8; ++pass) {
    for (auto* s : {bounded.get(), whole.get()}) s->box.TimerPass(pass * 1000);
    ExpectSameAsWhole(*bounded, *whole, at, "step " + std::to_string(pass));
  }
}

// An 8192 x 2700 hand holds about what the box can show of it, not the
// 88 MB of its pixels: at any angle, where the clock puts it (at 0, 0: its
// centre far outside the box, so only a thin ring of it can ever be seen) and
// centred on the box (only a disc the size of the box); given as a picture
// or as its template's.
TEST(BoundedTurn, AHugeHandHoldsWhatTheBoxCanShowOfIt) {
  const int w = 8192, h = 2700;
  const auto bmp = MakeBmp(w, h, [](int x, int y) { return ((x / 64 + y / 64) % 2) ? 0x2040C0u : 0xC08020u; });
  const std::int64_t whole = std::int64_t(w) * h * 4, boxArea = std::int64_t(kSide) * kSide * 4;
  const struct {
    const char* name;
    int left, top;
    std::int64_t limit;
  } placements[] = {
      {"at the top-left corner", 0, 0, whole / 12},
      {"centred on the box", 150 - w / 2, 150 - h / 2, 3 * boxArea},
  };
  for (const auto& p : placements) {
    for (const Given given : {Given::ByPicture, Given::ByTemplate}) {
      AnimationBox box(kSide, kSide, 0, PictureDrawMode::TopLeft, nullptr);
      ObjectTemplate t;
      t.turnsWithAngle = true;
      if (given == Given::ByTemplate) {
        t.picture = View(bmp);
        t.transparentColor = 0xFFFFFF;
      }
      const ObjectId id = box.CreateObject(t, p.left, p.top, true, 0);
      if (given == Given::ByPicture) box.SetObjectPicture(id, View(bmp), 0xFFFFFF, 0);
      const std::string what = std::string(p.name) + (given == Given::ByPicture ? " (SetObjectPicture)" : " (template)");
      for (const int a : {0, 6, 45, 90, 179, 354}) {
        box.SetObjectAngle(id, a);
        const auto info = *box.Info(id);
        ASSERT_TRUE(info.hasPicture) << what;
        EXPECT_LT(info.heldBytes, p.limit) << what << " at " << a;
      }
    }
  }
}

}  // namespace
}  // namespace anim_test
