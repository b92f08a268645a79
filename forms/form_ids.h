// The ids of the program's two windows and their units: the one place the
// clock and the window definitions take them from.
#pragma once
#include "platform/platform.h"

namespace forms {

inline constexpr int kMainWindowId = 1;
inline constexpr int kSkinListWindowId = 2;

// The main window (the clock).
inline constexpr platform::UnitRef MainWindow{kMainWindowId, 0};
inline constexpr platform::UnitRef FaceBox{kMainWindowId, 1};             // "动画框_背景"
inline constexpr platform::UnitRef HourHandTemplate{kMainWindowId, 2};    // "动画物体_时针"
inline constexpr platform::UnitRef MinuteHandTemplate{kMainWindowId, 3};  // "动画物体_分针"
inline constexpr platform::UnitRef SecondHandTemplate{kMainWindowId, 4};  // "动画物体_秒针"
inline constexpr platform::UnitRef ChimeTemplate{kMainWindowId, 5};       // "动画物体_整点报时"
inline constexpr platform::UnitRef HiddenMenu{kMainWindowId, 6};          // "隐藏菜单"
inline constexpr platform::UnitRef SetSkinItem{kMainWindowId, 7};         // "设置皮肤(&S)"
inline constexpr platform::UnitRef HourlyChimeItem{kMainWindowId, 8};     // "整点报时(&Z)"
inline constexpr platform::UnitRef SeparatorItem{kMainWindowId, 9};       // "-"
inline constexpr platform::UnitRef ExitItem{kMainWindowId, 10};           // "退出(&X)"

// The skin chooser "皮肤列表".
inline constexpr platform::UnitRef SkinListWindow{kSkinListWindowId, 0};
inline constexpr platform::UnitRef OkTemplate{kSkinListWindowId, 1};  // "动画物体_确定"
inline constexpr platform::UnitRef OkBox{kSkinListWindowId, 2};       // "动画框1"
inline constexpr platform::UnitRef SkinList{kSkinListWindowId, 3};    // "列表框1"

}  // namespace forms
