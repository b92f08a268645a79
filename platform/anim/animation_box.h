// The animation box: a background (colour and picture) with animation
// objects over it that turn, play animated pictures and report the mouse.
// Pure logic and drawing: the window system feeds it time and mouse input
// and shows the composed image.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/text.h"
#include "platform/picture/picture.h"

namespace platform::anim {

using ObjectId = std::int32_t;
// 0x00BBGGRR, as the platform's colours are.
using Colour = std::int64_t;

// How a box draws its background picture.
enum class PictureDrawMode {
  TopLeft = 0,    // at the top-left corner
  Stretched = 1,  // over the whole box
  Centred = 2,
  Tiled = 3,
};

// The transparent colour of SetObjectPicture beside a real colour: none, or
// the colour of the picture's top-left pixel.
inline constexpr Colour kNoTransparentColour = -1;
inline constexpr Colour kTopLeftPixelColour = -2;

struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive
  bool empty() const { return right <= left || bottom <= top; }
  int width() const { return right - left; }
  int height() const { return bottom - top; }
};

// An animation object unit of a window definition: the settings and picture
// that CreateObject copies.
struct ObjectTemplate {
  ByteView picture;  // empty: no picture
  // "AutoGetTransColor": the colour of the picture's top-left pixel is
  // transparent (before transparentColor).
  bool topLeftPixelTransparent = false;
  std::optional<Colour> transparentColor;  // none: no transparency of its own
  bool turnsWithAngle = false;             // "RotateFollow": the picture turns with the angle
  bool playsAnimation = false;             // "PlayGIF": an animated picture plays from the start
  int gifDelay = 0;                        // ms added between plays
  bool removedAfterOnePlay = false;        // "GIFAutoDestroy" 1: the object goes after one play
  int layer = 0;
  int angle = 0;
  int existTime = 0;  // ms from creation; 0 no limit
};

enum class Button { Left, Right };

// What the box reports; all calls come synchronously from the box's methods.
class BoxListener {
 public:
  virtual ~BoxListener() = default;
  virtual void OnRotateStopped(ObjectId) {}                        // "自动旋转停止"
  virtual void OnLeftDown(ObjectId) {}                             // "物体左键被按下"
  virtual void OnLeftUp(ObjectId, std::int32_t /*pressed*/) {}     // "物体左键被放开"
  virtual void OnRightUp(ObjectId) {}                              // "物体右键被放开"
  virtual void OnEnter(ObjectId, std::int32_t /*pressed*/) {}      // "进入物体"
  virtual void OnLeave(ObjectId, std::int32_t /*pressed*/) {}      // "离开物体"
  // The composed image changed inside `area`.
  virtual void OnInvalidate(const Rect& /*area*/) {}
};

struct ObjectInfo {
  ObjectId id = 0;
  int left = 0, top = 0;      // top-left corner of the drawn (turned) picture
  int width = 0, height = 0;  // size of the drawn picture
  int angle = 0;
  bool visible = true;
  bool hasPicture = false;
  bool rotating = false;
  int frame = 0;  // frame index shown
  int frameCount = 0;
  int layer = 0;
  bool turnsWithAngle = false;
  // The memory the object holds for its picture: the pixels kept of every
  // frame and of what it draws now.
  std::int64_t heldBytes = 0;
};

class AnimationBox {
 public:
  // backColor 0x00BBGGRR.
  // Times (`nowMs`) are milliseconds of one steady 64-bit clock, which does
  // not wrap. Sides beyond picture::kMaxSide are cut to it. The listener may
  // destroy the box from inside any of its events.
  AnimationBox(int width, int height, Colour backColor, PictureDrawMode drawMode, BoxListener* listener);
  ~AnimationBox();
  AnimationBox(const AnimationBox&) = delete;
  AnimationBox& operator=(const AnimationBox&) = delete;

  int width() const;
  int height() const;

  // "背景图片": stores an exact copy (empty clears) and redraws the background.
  void SetBackgroundPicture(ByteView bytes);
  PictureBytes BackgroundPicture() const;  // a new copy of exactly the stored bytes

  ObjectId CreateObject(const ObjectTemplate& tmpl, int left, int top, bool visible, std::int64_t nowMs);
  // transparent: none; -2 the top-left pixel's colour; else that exact RGB.
  void SetObjectPicture(ObjectId id, ByteView bytes, std::optional<Colour> transparent, std::int64_t nowMs);
  void SetObjectAngle(ObjectId id, int degrees);
  // Refused (false) without such an object or without a picture.
  bool AutoRotateObject(ObjectId id, int step, int interval, std::optional<int> total,
                        std::optional<int> duration, std::int64_t nowMs);
  bool ObjectExists(ObjectId id) const;

  // One timer pass at `nowMs`: rotations, animated frames, expiries. Hidden
  // objects and objects without a picture neither step, end nor play (they
  // still expire). Steps and frames come at most every 5 ms.
  void TimerPass(std::int64_t nowMs);
  // When the next pass has anything to do; nothing when nothing is due. The
  // time may already have passed: then a pass is due at once.
  std::optional<std::int64_t> NextDueMs() const;

  // Mouse input in box pixels. A press or release also counts as the
  // pointer being there: it raises the enter and leave events a move to that
  // point would, before its own event.
  void MouseMove(int x, int y);
  void MousePress(Button button, int x, int y);
  void MouseRelease(Button button, int x, int y);
  void PointerLeft();  // the pointer left the box window
  // The left button went up where the box does not see it (outside the box,
  // or the release ended a window move): later events carry no pressed object.
  // Raises nothing.
  void ForgetLeftPress();
  ObjectId HitTest(int x, int y) const;

  // The composed image: width * height pixels, 0xFFRRGGBB (opaque), row after
  // row. Up to date after every call that changed it.
  const std::uint32_t* Pixels() const;
  // Composes the whole image afresh and reports it all as changed.
  void RedrawAll();

  // For tests and benchmarks.
  std::vector<ObjectId> DrawingOrder() const;
  std::optional<ObjectInfo> Info(ObjectId id) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform::anim
