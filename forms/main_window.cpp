// The clock window: a frameless 300 x 300 window filled by the face box,
// the four object templates and the hidden popup menu.
#include "assets/embedded_assets.h"
#include "forms/definitions.h"
#include "forms/form_ids.h"

namespace forms {
namespace {

using platform::anim::PictureDrawMode;
using platform::form::BorderStyle;
using platform::form::BoxSettings;
using platform::form::Event;
using platform::form::EventBinding;
using platform::form::UnitDefinition;
using platform::form::UnitType;
using platform::form::StartPosition;
using platform::form::WindowDefinition;
using platform::anim::ObjectTemplate;

// The hands differ only in their picture. turnsWithAngle matters because UpdateHands shows the
// time purely by setting each hand's angle.
ObjectTemplate HandTemplate(platform::ByteView picture) {
  ObjectTemplate t;
  t.picture = picture;
  t.topLeftPixelTransparent = true;
  t.turnsWithAngle = true;
  return t;
}

ObjectTemplate ChimeAnimation() {
  ObjectTemplate t;
  t.picture = assets::ChimeGif();
  t.topLeftPixelTransparent = true;  // white, the top-left pixel's colour
  t.playsAnimation = true;
  // UpdateHands creates the chime without keeping its id, so nothing could remove it later; it has
  // to go by itself after one play.
  t.removedAfterOnePlay = true;
  return t;
}

// The caption serves as the unit's name too. Level 0 is the menu itself and level 1 its entries;
// an ampersand marks the access key, as S in (&S).
UnitDefinition MenuItem(int id, int level, std::string_view caption, bool visible = true) {
  UnitDefinition u;
  u.id = id;
  u.type = UnitType::MenuItem;
  u.name = caption;
  u.menuLevel = level;
  u.menuVisible = visible;
  return u;
}

// The position belongs to the template only. Objects made from it get theirs from CreateObject:
// the hand templates stand at left 264, yet the hands are created at 0, 0.
UnitDefinition Template(int id, std::string_view name, int left, int top, int width, int height,
                        ObjectTemplate settings) {
  UnitDefinition u;
  u.id = id;
  u.type = UnitType::AnimationObject;
  u.name = name;
  u.left = left;
  u.top = top;
  u.width = width;
  u.height = height;
  u.object = settings;
  return u;
}

UnitDefinition Face() {
  UnitDefinition u;
  // The id comes from form_ids.h, so the FaceBox that the handlers use and this unit cannot drift
  // apart.
  u.id = FaceBox.unit;
  u.type = UnitType::AnimationBox;
  u.name = "\xB6\xAF\xBB\xAD\xBF\xF2_\xB1\xB3\xBE\xB0";  // 动画框_背景
  // The same size as the window, which has no border, so the face covers all of it.
  u.width = 300;
  u.height = 300;
  // This embedded face is only the starting picture: LoadSkin writes the skin's own over it while
  // the main window is being created.
  u.box = BoxSettings{.visible = true, .backColor = std::nullopt,
                      .picture = assets::FaceGif(), .pictureDrawMode = PictureDrawMode::Stretched};
  return u;
}

}  // namespace

const WindowDefinition& MainWindowDefinition() {
  // Static like the bindings below, so both arrays last as long as the window definition that is
  // set from them.
  static const UnitDefinition units[] = {
      Face(),
      Template(HourHandTemplate.unit, "\xB6\xAF\xBB\xAD\xCE\xEF\xCC\xE5_\xCA\xB1\xD5\xEB",  // 动画物体_时针
               264, 8, 26, 64, HandTemplate(assets::HourHandGif())),
      Template(MinuteHandTemplate.unit, "\xB6\xAF\xBB\xAD\xCE\xEF\xCC\xE5_\xB7\xD6\xD5\xEB",  // 动画物体_分针
               264, 80, 26, 64, HandTemplate(assets::MinuteHandGif())),
      Template(SecondHandTemplate.unit, "\xB6\xAF\xBB\xAD\xCE\xEF\xCC\xE5_\xC3\xEB\xD5\xEB",  // 动画物体_秒针
               264, 152, 26, 64, HandTemplate(assets::SecondHandGif())),
      Template(ChimeTemplate.unit,
               "\xB6\xAF\xBB\xAD\xCE\xEF\xCC\xE5_\xD5\xFB\xB5\xE3\xB1\xA8\xCA\xB1",  // 动画物体_整点报时
               56, 96, 192, 110, ChimeAnimation()),
      MenuItem(HiddenMenu.unit, 0, "\xD2\xFE\xB2\xD8\xB2\xCB\xB5\xA5", false),  // 隐藏菜单
      MenuItem(SetSkinItem.unit, 1, "\xC9\xE8\xD6\xC3\xC6\xA4\xB7\xF4(&S)"),      // 设置皮肤(&S)
      MenuItem(HourlyChimeItem.unit, 1, "\xD5\xFB\xB5\xE3\xB1\xA8\xCA\xB1(&Z)"),  // 整点报时(&Z)
      MenuItem(SeparatorItem.unit, 1, "-"),
      MenuItem(ExitItem.unit, 1, "\xCD\xCB\xB3\xF6(&X)"),  // 退出(&X)
  };
  // Unit 0 is the window itself. Each handler name must be spelled as in HandlerTable. The
  // RotateStopped entry closes the clock's cycle: UpdateHands starts a rotation of 60000 ms, and
  // its end calls UpdateHands again.
  static const EventBinding bindings[] = {
      {0, Event::Created, "OnMainWindowCreated"},
      {FaceBox.unit, Event::RotateStopped, "UpdateHands"},
      {FaceBox.unit, Event::ObjectRightUp, "OnFaceRightButtonUp"},
      {SetSkinItem.unit, Event::Clicked, "OnMenuSetSkin"},
      {HourlyChimeItem.unit, Event::Clicked, "OnMenuHourlyChime"},
      {ExitItem.unit, Event::Clicked, "OnMenuExit"},
  };
  // Without a border there is no title bar to drag or close by, so dragAnywhere, escCloses and the
  // popup menu take its place. OnMainWindowCreated sets the same 300 x 300 size again, so a new
  // size has to be changed there too.
  static const WindowDefinition window{
      .id = kMainWindowId,
      .options = {.borderStyle = BorderStyle::None,
                  .caption = "",
                  .startPosition = StartPosition::CentredOnScreen,
                  .showInTaskBar = true,
                  .dragAnywhere = true,
                  .escCloses = true,
                  .controlBox = true,
                  .maxButton = false,
                  .minButton = false,
                  .topMost = false},
      .left = 50,
      .top = 50,
      .width = 300,
      .height = 300,
      .units = units,
      .bindings = bindings,
  };
  return window;
}

}  // namespace forms
