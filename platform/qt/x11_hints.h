// What the window manager is told about a window beyond Qt's own hints, on
// the xcb platform; elsewhere these do nothing.
#pragma once

class QWidget;

namespace platform::qt {

// Empties _NET_WM_NAME: Qt's xcb plugin puts the application's name there for
// a window without a title, and an empty caption must give an empty
// task-bar text.
void ClearNetWmName(QWidget* window);

// A fixed tool frame: a caption bar with a close box and nothing else, no
// task-bar or pager entry, and nothing that minimises or resizes it. Set on
// the native window before it is first mapped.
void DescribeToolFrame(QWidget* window);

}  // namespace platform::qt
