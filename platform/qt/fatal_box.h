#pragma once
#include <string>

namespace platform::qt {
// The fatal error box: no owner, caption "错误", stop icon, one OK button.
void ShowFatalBox(const std::string& captionUtf8, const std::string& textUtf8);
}  // namespace platform::qt
