// The stored form of a window: its options, its units with their settings,
// its menu items and the bindings of events to the program's handlers. The
// program hands its definitions and handlers over in its ProgramDescription
// (platform/program.h); InitRuntime checks them.
#pragma once
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/anim/animation_box.h"
#include "platform/core/text.h"

namespace platform::form {

enum class UnitType { AnimationBox, AnimationObject, ListBox, MenuItem };

// The events a binding can name, with the number of int arguments each takes.
enum class Event {
  Created,          // window; no arguments
  RotateStopped,    // "自动旋转停止" (物体标识值)
  ObjectLeftDown,   // "物体左键被按下" (物体标识值)
  ObjectLeftUp,     // "物体左键被放开" (物体标识值, 已被按下物体)
  ObjectRightUp,    // "物体右键被放开" (物体标识值)
  EnterObject,      // "进入物体" (物体标识值, 已被按下物体)
  LeaveObject,      // "离开物体" (物体标识值, 已被按下物体)
  Clicked,          // menu item; no arguments
  DoubleClicked,    // list box; no arguments
};
int ArgumentCount(Event event);

// The stored values of a window's frame.
enum class BorderStyle {
  None = 0,             // no frame and no caption bar
  Normal = 2,           // a sizable frame with a caption bar
  FixedToolWindow = 4,  // small caption bar, no sizing frame, no task-bar button
};

enum class StartPosition {
  Stored = 0,           // the definition's left and top
  CentredOnScreen = 1,  // centred on the primary screen
};

struct WindowOptions {
  BorderStyle borderStyle = BorderStyle::Normal;
  std::string_view caption;  // GBK
  StartPosition startPosition = StartPosition::Stored;
  bool showInTaskBar = true;
  bool dragAnywhere = false;
  bool escCloses = false;
  bool controlBox = true, maxButton = true, minButton = true;
  bool topMost = false;
};

struct BoxSettings {
  bool visible = true;
  std::optional<anim::Colour> backColor;  // none: the system's button-face colour
  ByteView picture;                        // "背景图片"
  anim::PictureDrawMode pictureDrawMode = anim::PictureDrawMode::Stretched;  // 显示方式
};

struct UnitDefinition {
  int id = 0;  // unique in its window, > 0
  UnitType type = UnitType::AnimationBox;
  std::string_view name;  // GBK; menu items go by their caption
  int left = 0, top = 0, width = 0, height = 0;
  bool tabStop = false;
  BoxSettings box;                     // AnimationBox
  anim::ObjectTemplate object;         // AnimationObject
  // MenuItem: level 0 a top-level menu, 1 an item of the menu before it.
  int menuLevel = 1;
  bool menuVisible = true, menuEnabled = true, menuChecked = false;
};

struct EventBinding {
  int unit = 0;  // 0: the window itself
  Event event = Event::Created;
  std::string_view handler;  // the name of one of the program's handlers
};

struct WindowDefinition {
  int id = 0;
  WindowOptions options;
  int left = 0, top = 0, width = 0, height = 0;  // outer rectangle
  std::span<const UnitDefinition> units;        // in the stored order
  std::span<const EventBinding> bindings;
};

using Handler0 = void (*)();
using Handler1 = void (*)(int);
using Handler2 = void (*)(int, int);
struct HandlerEntry {
  std::string_view name;
  Handler0 noArguments = nullptr;
  Handler1 oneArgument = nullptr;
  Handler2 twoArguments = nullptr;
};

// Checks a set of definitions against the handlers: unique ids, known units,
// events of the right unit type, handlers that exist with the right arity.
// Empty result when sound, else the first fault and where it is, for the
// developer (the user sees the platform's own fatal message).
std::string CheckDefinitions(std::span<const WindowDefinition> windows, std::span<const HandlerEntry> handlers);

}  // namespace platform::form
