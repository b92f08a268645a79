// The window-system side of an animation box that both backends share: the
// engine, its one timer armed for the next due moment, the mouse rules of
// the box (no capture, a release outside only forgets the press) and its
// events raised through the window's bindings. A backend supplies the
// window: it paints the dirty strips, keeps the timer and feeds the mouse.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/anim/animation_box.h"
#include "platform/window_definition.h"

namespace platform::backend {

class BoxHost {
 public:
  virtual ~BoxHost() = default;
  // Raises the box unit's event through its window's bindings.
  virtual void RaiseBoxEvent(form::Event event, int a, int b) = 0;
  // The composed image changed inside `area`: paint it soon.
  virtual void InvalidateArea(const anim::Rect& area) = 0;
  // One timer, fired once after `waitMs`; nothing stops it.
  virtual void ArmTimer(std::optional<std::int64_t> waitMs) = 0;
};

class BoxDriver : public anim::BoxListener {
 public:
  BoxDriver(const form::UnitDefinition& unit, anim::Colour buttonFace, BoxHost& host);
  ~BoxDriver() override;

  anim::AnimationBox& Engine() { return *box_; }
  std::optional<std::int64_t> NextDue() const;
  // Re-arms the timer after anything that may change the next due time.
  void Rearm();
  // The timer's road (and the tests' manual time).
  void RunTimerPass();
  // The window is going: no more timer passes or events from this box.
  void Stop();
  bool Stopped() const { return stopped_; }

  // The mouse in box pixels; a point outside the box is over nothing of it.
  // A move without the left button held tells that a release the box did
  // not see (outside its window) has come.
  void PointerMoved(int x, int y, bool leftHeld);
  void PointerLeft();
  void ButtonPressed(anim::Button button, int x, int y);
  void ButtonReleased(anim::Button button, int x, int y);
  // The left press started the window's move: the release is the move's.
  void PressTakenByMove();

 private:
  bool Inside(int x, int y) const;
  void OnRotateStopped(anim::ObjectId id) override;
  void OnLeftDown(anim::ObjectId id) override;
  void OnLeftUp(anim::ObjectId id, std::int32_t pressed) override;
  void OnRightUp(anim::ObjectId id) override;
  void OnEnter(anim::ObjectId id, std::int32_t pressed) override;
  void OnLeave(anim::ObjectId id, std::int32_t pressed) override;
  void OnInvalidate(const anim::Rect& area) override;

  BoxHost& host_;
  std::unique_ptr<anim::AnimationBox> box_;
  bool pointerInside_ = false;
  bool stopped_ = false;
};

// Painting runs in strips of this many rows: one large blit of a box wakes a
// drawing thread pool on some systems and holds the GUI thread on others.
inline constexpr int kPaintStripRows = 32;
// Calls paint(strip) for each strip of `area`, top to bottom.
template <class Paint>
void ForEachPaintStrip(const anim::Rect& area, Paint&& paint) {
  for (int top = area.top; top < area.bottom; top += kPaintStripRows) {
    int bottom = top + kPaintStripRows < area.bottom ? top + kPaintStripRows : area.bottom;
    paint(anim::Rect{area.left, top, area.right, bottom});
  }
}

}  // namespace platform::backend
