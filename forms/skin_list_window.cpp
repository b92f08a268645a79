// The skin chooser "皮肤列表": a small tool window with the list of skins and
// the OK picture button.
#include "forms/definitions.h"
#include "forms/form_ids.h"

namespace forms {
namespace {

using platform::anim::PictureDrawMode;
using platform::form::BorderStyle;
using platform::form::Event;
using platform::form::EventBinding;
using platform::form::UnitDefinition;
using platform::form::UnitType;
using platform::form::StartPosition;
using platform::form::WindowDefinition;

// Sets the fields the units here have in common; whatever else UnitDefinition holds keeps its
// default, and a caller that needs more changes the returned copy.
UnitDefinition Unit(int id, UnitType type, std::string_view name, int left, int top, int width,
                    int height) {
  UnitDefinition u;
  u.id = id;
  u.type = type;
  u.name = name;
  u.left = left;
  u.top = top;
  u.width = width;
  u.height = height;
  return u;
}

}  // namespace

// The definition is built on the first call, and every later call returns a reference to the same
// object. The two arrays are static too, so they live as long as the definition made from them.
const WindowDefinition& SkinListWindowDefinition() {
  static const UnitDefinition units[] = {
      // The template carries no picture: the OK button's pictures come from
      // the program (the picture button).
      Unit(OkTemplate.unit, UnitType::AnimationObject,
           "\xB6\xAF\xBB\xAD\xCE\xEF\xCC\xE5_\xC8\xB7\xB6\xA8", 24, 128, 65, 24),  // 动画物体_确定
      [] {
        // The name is GBK bytes written as hex escapes. The closing 1 stands in a literal of its
        // own because a hex escape takes in every hex digit after it: joined, it would read as
        // \xF21, too large for a char.
        UnitDefinition u = Unit(OkBox.unit, UnitType::AnimationBox, "\xB6\xAF\xBB\xAD\xBF\xF2" "1",  // 动画框1
                                100, 128, 65, 24);
        u.tabStop = true;
        // A picture of any size is scaled to fill the 65 by 24 box.
        u.box.pictureDrawMode = PictureDrawMode::Stretched;
        return u;
      }(),
      [] {
        UnitDefinition u = Unit(SkinList.unit, UnitType::ListBox, "\xC1\xD0\xB1\xED\xBF\xF2" "1",  // 列表框1
                                0, 0, 176, 120);
        u.tabStop = true;
        return u;
      }(),
  };
  // Handlers are named as text, which the compiler does not check: renaming one means changing it
  // here as well.
  static const EventBinding bindings[] = {
      {0, Event::Created, "OnSkinListCreated"},
      {SkinList.unit, Event::DoubleClicked, "OnSkinListDoubleClick"},
      {OkBox.unit, Event::ObjectLeftDown, "OnOkBoxLeftButtonDown"},
      {OkBox.unit, Event::ObjectLeftUp, "OnOkButtonReleased"},
      {OkBox.unit, Event::EnterObject, "OnOkBoxEnterObject"},
      {OkBox.unit, Event::LeaveObject, "OnOkBoxLeaveObject"},
  };
  // The outer 182 leaves 6 pixels beyond the 176-wide list, and 179 leaves 27 beyond the OK box's
  // bottom edge at 128 + 24 = 152.
  static const WindowDefinition window{
      .id = kSkinListWindowId,
      .options = {.borderStyle = BorderStyle::FixedToolWindow,
                  .caption = "\xC6\xA4\xB7\xF4\xC1\xD0\xB1\xED",  // 皮肤列表
                  .startPosition = StartPosition::CentredOnScreen,
                  .showInTaskBar = true,
                  .dragAnywhere = false,
                  .escCloses = true,
                  .controlBox = true,
                  .maxButton = false,
                  .minButton = false,
                  .topMost = false},
      .left = 50,
      .top = 50,
      .width = 182,  // outer size, frame and caption bar included
      .height = 179,
      .units = units,
      .bindings = bindings,
  };
  return window;
}

}  // namespace forms
