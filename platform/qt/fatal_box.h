#pragma once
#include <string>

namespace platform::qt {
// The fatal error box: no owner, caption "错误", stop icon, one OK button.
void ShowFatalBox(const std::string& captionUtf8, const std::string& textUtf8);

// Lets the box answer itself `ms` after it is shown, for a run that nobody
// watches (the program built for tests); a negative value (the program's
// own) waits for the user.
void AnswerFatalBoxAfter(int ms);
}  // namespace platform::qt
