// lifecycle_app's windows: a frameless main window filled by one animation
// box without a picture, and a small second window. The broken set differs
// only in one binding, which names a handler the app does not have.
#include <cstdlib>
#include <string_view>

#include "lifecycle_forms.h"
#include "lifecycle_protocol.h"

namespace {

using platform::form::BoxSettings;
using platform::form::Event;
using platform::form::EventBinding;
using platform::form::UnitDefinition;
using platform::form::UnitType;
using platform::form::WindowDefinition;
using platform::form::WindowOptions;

// Both windows use the same two unit ids, so an id alone does not tell which window's unit is
// meant.
constexpr int kBoxUnit = 1;
constexpr int kMenuUnit = 2;

// The colour is the only box setting given; the others keep the defaults of BoxSettings.
UnitDefinition Box(int width, int height, platform::anim::Colour colour) {
  UnitDefinition u;
  u.id = kBoxUnit;
  u.type = UnitType::AnimationBox;
  u.name = "box";
  u.width = width;
  u.height = height;
  BoxSettings box;
  box.backColor = colour;
  u.box = box;
  return u;
}

UnitDefinition Menu() {
  UnitDefinition u;
  u.id = kMenuUnit;
  u.type = UnitType::MenuItem;
  u.name = "menu";
  u.menuLevel = 0;
  u.menuVisible = false;
  return u;
}

WindowOptions MainOptions() {
  WindowOptions o;
  o.borderStyle = platform::form::BorderStyle::None;
  o.caption = lifecycle::kMainCaption;
  o.startPosition = platform::form::StartPosition::CentredOnScreen;
  // A window without a frame has no close box to click, so Escape is kept as a way to close it.
  o.escCloses = true;
  o.maxButton = false;
  o.minButton = false;
  return o;
}

WindowOptions SecondOptions() {
  WindowOptions o;
  o.borderStyle = platform::form::BorderStyle::FixedToolWindow;
  o.caption = lifecycle::kSecondCaption;
  o.escCloses = true;
  return o;
}

// The first box is 200 by 150, the size Main gives its window, so a right click anywhere in that
// window lands on the box. Change both together.
const UnitDefinition kMainUnits[] = {Box(200, 150, 0x00C08040), Menu()};
const UnitDefinition kSecondUnits[] = {Box(120, 80, 0x004080C0), Menu()};

const EventBinding kMainBindings[] = {
    {0, Event::Created, "OnMainWindowCreated"},
    {kBoxUnit, Event::ObjectRightUp, "OnBoxRightButtonUp"},
};
// Handlers are named by strings, so the compiler accepts the wrong name. The Created row stays the
// same as in the sound set.
const EventBinding kBrokenMainBindings[] = {
    {0, Event::Created, "OnMainWindowCreated"},
    {kBoxUnit, Event::ObjectRightUp, "OnNoSuchHandler"},
};

// Only the bindings are passed in, so the sound and the broken main window cannot drift apart in
// size, options or units.
WindowDefinition Main(std::span<const EventBinding> bindings) {
  WindowDefinition w;
  w.id = lifecycle::kMainWindowId;
  w.options = MainOptions();
  w.left = 40;
  w.top = 40;
  w.width = 200;
  w.height = 150;
  w.units = kMainUnits;
  w.bindings = bindings;
  return w;
}

// No bindings are set here, so this definition names no handlers.
WindowDefinition Second() {
  WindowDefinition w;
  w.id = lifecycle::kSecondWindowId;
  w.options = SecondOptions();
  w.left = 20;
  w.top = 20;
  w.width = 126;
  w.height = 107;
  w.units = kSecondUnits;
  return w;
}

bool BrokenSetWanted() {
  const char* mode = std::getenv(lifecycle::kModeVariable);
  // The null test must come first, as a string_view cannot be compared with a null pointer. An
  // unset variable or another mode gives false.
  return mode && mode == lifecycle::kModeBrokenForm;
}

}  // namespace

namespace lifecycle {

std::span<const WindowDefinition> Windows() {
  // Both sets are built on the first call and live until the program ends, so the returned span
  // stays valid.
  static const WindowDefinition sound[] = {Main(kMainBindings), Second()};
  static const WindowDefinition broken[] = {Main(kBrokenMainBindings), Second()};
  if (BrokenSetWanted()) return broken;
  return sound;
}

}  // namespace lifecycle
