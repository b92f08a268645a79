// A listener that writes down what the box reports, and small helpers the
// engine tests share.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "gif_maker.h"
#include "platform/anim/animation_box.h"

namespace anim_test {

using platform::anim::AnimationBox;
using platform::anim::ObjectId;
using platform::anim::ObjectTemplate;
using platform::anim::PictureDrawMode;
using platform::anim::Rect;

// Events go into one list as text in call order and repaint rectangles into another, so a test can
// clear or check either alone.
class Recorder : public platform::anim::BoxListener {
 public:
  void OnRotateStopped(ObjectId id) override {
    // The event is logged before the hook runs, so events that the hook causes come after it.
    events.push_back("stopped " + std::to_string(id));
    if (onStopped) onStopped(id);
  }
  void OnLeftDown(ObjectId id) override { events.push_back("down " + std::to_string(id)); }
  void OnLeftUp(ObjectId id, std::int32_t p) override { Add("up", id, p); }
  void OnRightUp(ObjectId id) override { events.push_back("rightup " + std::to_string(id)); }
  void OnEnter(ObjectId id, std::int32_t p) override { Add("enter", id, p); }
  void OnLeave(ObjectId id, std::int32_t p) override { Add("leave", id, p); }
  void OnInvalidate(const Rect& r) override { invalidated.push_back(r); }

  std::vector<std::string> Take() {
    auto out = std::move(events);
    // A moved-from vector holds an unspecified value, so it is cleared before new events go in.
    events.clear();
    return out;
  }
  std::int64_t InvalidatedArea() const {
    std::int64_t a = 0;
    // Overlapping rectangles count twice. Widening the first factor makes the product 64-bit.
    for (const auto& r : invalidated) a += std::int64_t(r.width()) * r.height();
    return a;
  }

  std::vector<std::string> events;
  std::vector<Rect> invalidated;
  std::function<void(ObjectId)> onStopped;

 private:
  void Add(const char* what, ObjectId id, std::int32_t p) {
    events.push_back(std::string(what) + " " + std::to_string(id) + " " + std::to_string(p));
  }
};

// These are 0x00RRGGBB, while a transparency key is 0x00BBGGRR: kBlue is keyed by 0xFF0000.
inline constexpr std::uint32_t kWhite = 0xFFFFFF;
inline constexpr std::uint32_t kRed = 0xFF0000;
inline constexpr std::uint32_t kBlue = 0x0000FF;
inline constexpr std::uint32_t kGreen = 0x00FF00;

// A second hand as the skins draw it: 300 x 300 white, a red line two
// pixels wide from the centre up, pivot at (150, 150).
inline std::vector<std::uint8_t> SecondHandGif() {
  return MakeGif(300, 300, Filled(300, 300, kWhite, 152, 53, 154, 143, kRed));
}

inline ObjectTemplate Template(const std::vector<std::uint8_t>& bytes) {
  ObjectTemplate t;
  // The template only views the bytes, so the vector must outlive the CreateObject calls that use
  // it.
  t.picture = platform::ByteView(bytes.data(), bytes.size());
  return t;
}

inline ObjectTemplate HandTemplate(const std::vector<std::uint8_t>& bytes) {
  ObjectTemplate t = Template(bytes);
  // The corner of SecondHandGif is white, so keying its colour leaves just the red line to draw
  // and hit.
  t.topLeftPixelTransparent = true;
  t.turnsWithAngle = true;
  return t;
}

inline platform::ByteView View(const std::vector<std::uint8_t>& bytes) { return {bytes.data(), bytes.size()}; }

// The composed pixel at (x, y) as 0x00RRGGBB.
inline std::uint32_t PixelAt(const AnimationBox& box, int x, int y) {
  // Rows are width() pixels apart. The mask drops the top byte; the caller keeps x and y inside
  // the box.
  return box.Pixels()[y * box.width() + x] & 0xFFFFFF;
}

}  // namespace anim_test
