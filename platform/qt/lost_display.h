// The end when the X server goes away under the running program.
#pragma once

namespace platform::qt {

// The exit code of that end: 1, as Qt and Xlib give it, so that whoever
// started the program sees that it did not end of its own accord.
inline constexpr int kLostDisplayExitCode = 1;

// Makes the end on a lost display one of the platform's own: called once
// the application exists (and is never destroyed).
void InstallLostDisplayEnd();

}  // namespace platform::qt
