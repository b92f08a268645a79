// Between the clock's paths (GBK, "\" separators) and the file system's
// (UTF-8, "/" separators).
#pragma once
#include <string>
#include <string_view>

#include "platform/core/text.h"

namespace platform {

// "\tmp\prog\skins\蓝色\背景.gif" in GBK becomes "/tmp/prog/skins/蓝色/背景.gif"
// in UTF-8. The text is converted before the separators are swapped, so the
// second byte of a GBK character that happens to be 0x5C stays inside it.
std::string ToFileSystemPath(std::string_view clockPath);

// A name read from the file system (UTF-8) as the clock's GBK text. GB18030
// spells every Unicode character, so nothing valid is lost.
std::string FileSystemNameToClock(std::string_view utf8Name);

// The executable's directory ("/tmp/prog") as the clock's text ("\tmp\prog"):
// GBK, "\" separators, no trailing "\" (the root directory gives absent).
Text ClockDirFromFileSystem(std::string_view utf8Dir);

}  // namespace platform
