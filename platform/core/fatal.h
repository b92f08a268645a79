// The platform's fatal error: the error box, then the end with exit code -1.
#pragma once
#include <string>
#include <string_view>

namespace platform {

// The box text for a GBK message, in GBK: "运行时出错!", an empty line, then
// "错误信息：" with the message and a line break.
std::string FatalErrorText(std::string_view gbkMessage);

// Shows the fatal error box (and writes its text to stderr), drops the
// cleanup routine and ends the process with exit code -1 (255).
[[noreturn]] void FatalError(std::string_view gbkMessage);

// True from the moment a fatal error has begun: whatever else ends the
// process then ends it with 255 too.
bool FatalErrorUnderWay();

// The window system shows the box; without one the text goes to stderr alone.
// The presenter gets the caption and text in UTF-8 and returns when dismissed.
using FatalBoxPresenter = void (*)(const std::string& captionUtf8, const std::string& textUtf8);
void SetFatalBoxPresenter(FatalBoxPresenter presenter);

}  // namespace platform
