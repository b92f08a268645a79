// The GBK texts the tests use, byte for byte, with their Chinese spelling.
#pragma once
#include <string_view>

namespace clocktest {

inline constexpr std::string_view kSettingsFileName = "\xC5\xE4\xD6\xC3.ini";  // 配置.ini
inline constexpr std::string_view kSettingsSection = "\xC5\xE4\xD6\xC3";       // 配置
inline constexpr std::string_view kSkinKey = "\xC6\xA4\xB7\xF4\xCE\xC4\xBC\xFE\xC3\xFB";  // 皮肤文件名
inline constexpr std::string_view kChimeKey =
    "\xCA\xC7\xB7\xF1\xD5\xFB\xB5\xE3\xB1\xA8\xCA\xB1";          // 是否整点报时
inline constexpr std::string_view kBlueSkin = "\xC0\xB6\xC9\xAB";  // 蓝色
inline constexpr std::string_view kRedSkin = "\xBA\xEC\xC9\xAB";   // 红色
inline constexpr std::string_view kSkinsDir = "skins";
inline constexpr std::string_view kFacePicture = "\xB1\xB3\xBE\xB0.gif";  // 背景.gif
// Characters whose second byte is the byte of "\" or of "]": a path or a
// section name holding them must not be split there.
inline constexpr std::string_view kCharEndingInBackslashByte = "\x81\x5C";  // 乗
inline constexpr std::string_view kCharEndingInBracketByte = "\x81\x5D";    // 乚
inline constexpr std::string_view kFullWidthOne = "\xA3\xB1";             // １
inline constexpr std::string_view kFullWidthPoint = "\xA3\xAE";           // ．
inline constexpr std::string_view kFullWidthMinus = "\xA3\xAD";           // －
inline constexpr std::string_view kFullWidthLetterE = "\xA3\xC5";         // Ｅ
inline constexpr std::string_view kIdeographicSpace = "\xA1\xA1";         // 　
inline constexpr std::string_view kChineseOne = "\xD2\xBB";               // 一

}  // namespace clocktest
