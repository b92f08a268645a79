// The clock's fixed texts, as GBK bytes (constant data, never released).
#pragma once
#include <string_view>

namespace skinclock {

inline constexpr std::string_view kBackslash = "\\";
// The bytes are written as hex escapes so that they stay GBK whatever the source file's encoding.
// An escape takes in every hex digit after it; the dot ends the last one here.
inline constexpr std::string_view kSettingsFile = "\xC5\xE4\xD6\xC3.ini";               // 配置.ini
inline constexpr std::string_view kSettingsSection = "\xC5\xE4\xD6\xC3";                // 配置
inline constexpr std::string_view kSkinNameKey = "\xC6\xA4\xB7\xF4\xCE\xC4\xBC\xFE\xC3\xFB";  // 皮肤文件名
inline constexpr std::string_view kHourlyChimeKey =
    "\xCA\xC7\xB7\xF1\xD5\xFB\xB5\xE3\xB1\xA8\xCA\xB1";                                 // 是否整点报时
inline constexpr std::string_view kDefaultSkinName = "\xC0\xB6\xC9\xAB";                // 蓝色
inline constexpr std::string_view kDefaultHourlyChime = "0";
// Ends in a backslash because the skin's name is joined straight after it.
inline constexpr std::string_view kSkinsDir = "skins\\";
inline constexpr std::string_view kSkinsPattern = "skins\\*.*";
// The four picture names start with a backslash because they follow the bare skin name, as in
// skins\NAME\背景.gif.
inline constexpr std::string_view kFaceFile = "\\\xB1\xB3\xBE\xB0.gif";                 // \背景.gif
inline constexpr std::string_view kHourHandFile = "\\\xCA\xB1\xD5\xEB.gif";             // \时针.gif
inline constexpr std::string_view kMinuteHandFile = "\\\xB7\xD6\xD5\xEB.gif";           // \分针.gif
inline constexpr std::string_view kSecondHandFile = "\\\xC3\xEB\xD5\xEB.gif";           // \秒针.gif
// The directory search can return these two entries, and the chooser leaves them out of its list.
inline constexpr std::string_view kCurrentDir = ".";
inline constexpr std::string_view kParentDir = "..";

}  // namespace skinclock
