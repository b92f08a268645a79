// The fatal error box: a message box with no owner, caption "错误", the
// stop icon and one OK button.
#pragma once
#include <string>

namespace platform::win32 {

void ShowFatalBox(const std::string& captionUtf8, const std::string& textUtf8);

// Lets the box answer itself `ms` after it is shown, for a run that nobody
// watches (the program built for tests); a negative value (the program's
// own) waits for the user.
void AnswerFatalBoxAfter(int ms);

}  // namespace platform::win32
