// Synthetic input through XTest. Every call flushes and syncs with the
// server, so events reach the program in the order the test sends them;
// a short gap after each lets the program react (a window manager grab
// after a press, say) before the next one arrives.
#pragma once

#include <chrono>
#include <string_view>

#include "harness_basics.h"
#include "x11_types.h"

namespace x11test {

enum class Button { Left = 1, Middle = 2, Right = 3 };

// The gap after each event; a drag's step delay is separate.
inline constexpr std::chrono::milliseconds kInputGap{5};

void MovePointer(Display* display, int x, int y);
inline void MovePointer(Display* display, Point p) { MovePointer(display, p.x, p.y); }
Point PointerPosition(Display* display);

void PressButton(Display* display, Button button = Button::Left);
void ReleaseButton(Display* display, Button button = Button::Left);
// Moves to (x, y), presses and releases.
void Click(Display* display, int x, int y, Button button = Button::Left);
inline void Click(Display* display, Point p, Button button = Button::Left) { Click(display, p.x, p.y, button); }
void DoubleClick(Display* display, int x, int y, Button button = Button::Left);

// Moves to `from`, presses, moves to `to` in `steps` equal steps with
// `stepDelay` after each, and releases there.
void Drag(Display* display, Point from, Point to, Button button = Button::Left, int steps = 10,
          std::chrono::milliseconds stepDelay = std::chrono::milliseconds{15});

// Keys by X keysym name ("Escape", "Return", "z", "F1", "space"), optionally
// with modifiers joined by '+': "Shift+Tab", "Control+a", "Alt+F4". A name
// with no key on the keyboard records a test failure and returns false.
bool PressKey(Display* display, std::string_view key);
bool ReleaseKey(Display* display, std::string_view key);
// Press and release.
bool TapKey(Display* display, std::string_view key);
// The same by keysym value (XK_Escape, XK_z from <X11/keysym.h>).
bool PressKeysym(Display* display, unsigned long keysym);
bool ReleaseKeysym(Display* display, unsigned long keysym);
bool TapKeysym(Display* display, unsigned long keysym);

}  // namespace x11test
