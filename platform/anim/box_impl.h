// The engine behind AnimationBox: its objects, its timer pass, the mouse and
// the composed image. Shared by the box_*.cpp files only.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/anim/animation_box.h"
#include "platform/anim/dirty_region.h"
#include "platform/anim/source_picture.h"
#include "platform/anim/sprite.h"
#include "platform/anim/template_cache.h"

namespace platform::anim {

namespace detail {

// The shortest time between two steps or two frames: the pace of the timer
// the box stands in for. It also keeps a zero delay or interval from asking
// for a pass at every turn of the event loop.
inline constexpr std::int64_t kMinTickMs = 5;

inline int FoldAngle(std::int64_t degrees) {
  const auto r = static_cast<int>(degrees % 360);
  return r < 0 ? r + 360 : r;
}

struct Rotation {
  std::int64_t step = 0;
  std::int64_t intervalMs = 0;
  std::optional<std::int64_t> endMs;
  std::optional<std::int64_t> degreesLeft;  // a limit by degrees: what may still be turned
  std::int64_t lastStepMs = 0;
};

struct BoxObject {
  ObjectId id = 0;
  int layer = 0;
  bool visible = true;
  int angle = 0;
  bool turnsWithAngle = false;
  bool playing = false;  // an animated picture advancing its frames
  int gifDelayMs = 0;
  bool autoDestroy = false;
  int existTimeMs = 0;
  std::int64_t createdMs = 0;
  // Top-left corner of the whole drawn (turned) picture, in box pixels.
  std::int64_t left = 0, top = 0;
  SharedPicture picture;  // null: no picture
  // A template's picture not decoded yet (absent: none waits): the box has
  // not been looked at, and a picture replaced before then is never decoded.
  PictureBytes pendingPicture;
  Keying pendingKeying;
  std::size_t frame = 0;
  std::int64_t frameShownMs = 0;
  Sprite sprite;  // refers to `picture`: rebuilt whenever picture, frame or angle change
  std::optional<Rotation> rotation;

  // The box pixels it covers when drawn; empty when it draws nothing.
  Span Drawn() const;
};

}  // namespace detail

struct AnimationBox::Impl {
  Impl(int width, int height, Colour backColor, PictureDrawMode drawMode, BoxListener* listener);

  // Objects (box_objects.cpp).
  detail::BoxObject* Find(ObjectId id) const;
  ObjectId CreateObject(const ObjectTemplate& tmpl, int left, int top, bool visible, std::int64_t nowMs);
  void SetObjectPicture(ObjectId id, ByteView bytes, std::optional<Colour> transparent, std::int64_t nowMs);
  void SetObjectAngle(ObjectId id, int degrees);
  bool AutoRotateObject(ObjectId id, int step, int interval, std::optional<int> total, std::optional<int> duration,
                        std::int64_t nowMs);
  void RebuildSprite(detail::BoxObject& o);
  void Resolve(detail::BoxObject& o);  // decodes a pending template picture
  // Where `o` draws a picture given now, which bounds what it keeps of it.
  detail::Placement PlacementOf(const detail::BoxObject& o) const;
  // A template's picture for `o`: shared with the other objects made from
  // it, or, when the box can show only a small part of it there, a copy of
  // just that part.
  detail::SharedPicture TemplatePicture(const detail::BoxObject& o, ByteView bytes, const detail::Keying& keying);
  void TurnKeepingCentre(detail::BoxObject& o, int angle);
  void Remove(ObjectId id);
  ObjectInfo InfoOf(const detail::BoxObject& o) const;

  // Timer (box_timer.cpp).
  void TimerPass(std::int64_t nowMs);
  std::optional<std::int64_t> NextDueMs() const;
  bool PassRotation(detail::BoxObject& o, std::int64_t nowMs);  // false: the box is gone
  bool EndRotation(detail::BoxObject& o);                       // false: the box is gone
  void PassAnimation(detail::BoxObject& o, std::int64_t nowMs);
  std::int64_t AnimationDueMs(const detail::BoxObject& o) const;

  // Mouse (box_mouse.cpp).
  ObjectId HitTest(int x, int y) const;
  std::int32_t PressedValue();
  bool UpdateHover(int x, int y);  // false: the box is gone
  void MouseMove(int x, int y);
  void MousePress(Button button, int x, int y);
  void MouseRelease(Button button, int x, int y);
  void PointerLeft();
  void ForgetLeftPress();

  // Drawing (box_compose.cpp).
  void SetBackgroundPicture(ByteView bytes);
  // Before anything has looked at the box (its image, a hit, a timer pass),
  // pictures are kept as bytes and nothing is composed: a window's
  // definition gives its box a face and objects pictures that its start-up
  // code usually replaces before the window is first shown. The first look
  // decodes what is still pending and composes the whole image.
  void Settle();
  // Marks the pixels `o` covers as changed, in bands of rows: a thin slanted
  // hand marks a staircase along itself, not the square around it.
  void MarkDrawn(const detail::BoxObject& o);
  void Compose(const detail::Span& area);
  bool Flush();  // composes what changed and reports it; false: the box is gone

  // Runs one listener call with the image up to date; false when the
  // listener destroyed the box, after which nothing of it may be touched.
  template <class Call>
  bool Raise(Call&& call) {
    if (!Flush()) return false;
    if (listener == nullptr) return true;
    const std::shared_ptr<bool> guard = alive;
    call(*listener);
    return *guard;
  }

  int width = 0, height = 0;
  Colour backColor = 0;
  PictureDrawMode drawMode = PictureDrawMode::TopLeft;
  BoxListener* listener = nullptr;
  std::shared_ptr<bool> alive = std::make_shared<bool>(true);

  PictureBytes backgroundBytes;
  bool seen = false;                      // anything has looked at the box
  bool reportedWhole = false;             // the listener was told of the whole box before the first look
  std::vector<std::uint32_t> background;  // opaque, width * height
  std::vector<std::uint32_t> pixels;      // the composed image
  detail::DirtyRegion dirty;

  std::vector<std::unique_ptr<detail::BoxObject>> order;  // drawing order, bottom first
  std::unordered_map<ObjectId, detail::BoxObject*> byId;
  ObjectId lastId = 0;
  detail::TemplateCache templates;

  ObjectId hover = 0;        // the object the pointer is over
  std::int32_t pressed = 0;  // 0 up; -1 a press on no object; else the object pressed
};

}  // namespace platform::anim
