/*
 * Resolves key names and keysyms to keycodes and sends fake pointer, button and key events to the
 * X server through XTest. Key calls run KeycodesFor, then SendKeys; clicks and drags are built
 * from the single pointer and button calls. Each sender ends in Settle, so a composed gesture gets
 * a gap after every part. A press stays down until its matching release is sent.
 */
#include "input.h"

// GoogleTest before Xlib: Xlib's None macro breaks gtest's own None.
#include <gtest/gtest.h>
#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace x11test {

namespace {

// XSync flushes the queued requests and waits until the server has processed them; False keeps
// events already queued for the client.
void Settle(Display* display) {
  XSync(display, False);
  std::this_thread::sleep_for(kInputGap);
}

// The keycodes to press, modifiers first, for keysyms; the Shift a symbol
// on the shifted level of its key ("A", "exclam") needs is added.
std::vector<KeyCode> KeycodesFor(Display* display, const std::vector<KeySym>& syms, std::string_view what) {
  std::vector<KeyCode> codes;
  for (size_t i = 0; i < syms.size(); ++i) {
    const KeyCode code = syms[i] == NoSymbol ? 0 : XKeysymToKeycode(display, syms[i]);
    if (code == 0) {
      ADD_FAILURE() << "no key for " << what;
      // An empty list means failure: SendKeys then sends nothing and its callers return false, so
      // no modifier is left pressed alone.
      return {};
    }
    const bool isLast = i + 1 == syms.size();
    // For "A", level 0 of the key gives a and level 1 gives A, so Shift_L goes in before it. Tab
    // is already on level 0 and gets no extra Shift.
    if (isLast && XkbKeycodeToKeysym(display, code, 0, 0) != syms[i] &&
        XkbKeycodeToKeysym(display, code, 0, 1) == syms[i]) {
      codes.push_back(XKeysymToKeycode(display, XK_Shift_L));
    }
    codes.push_back(code);
  }
  return codes;
}

// "Shift+Tab" -> Shift_L, Tab; the '+' key itself is "plus".
std::vector<KeyCode> KeycodesFor(Display* display, std::string_view name) {
  std::vector<KeySym> syms;
  size_t start = 0;
  for (;;) {
    const size_t end = name.find('+', start);
    // In "Control+a" the first pass takes "Control" and start becomes 8; the second finds no '+'
    // and takes the rest, "a", as the final key.
    std::string part(name.substr(start, end == std::string_view::npos ? end : end - start));
    const bool isModifier = end != std::string_view::npos;
    if (isModifier) {
      if (part == "Shift") part = "Shift_L";
      if (part == "Control" || part == "Ctrl") part = "Control_L";
      if (part == "Alt") part = "Alt_L";
      if (part == "Super") part = "Super_L";
    }
    syms.push_back(XStringToKeysym(part.c_str()));
    if (!isModifier) break;
    start = end + 1;
  }
  std::string quoted = "\"";  // built by appending: GCC 12 at -O3 warns falsely on "..." + string
  quoted.append(name).append("\"");
  return KeycodesFor(display, syms, quoted);
}

std::vector<KeyCode> KeycodesFor(Display* display, unsigned long keysym) {
  char hex[32];
  std::snprintf(hex, sizeof hex, "keysym 0x%lx", keysym);
  return KeycodesFor(display, std::vector<KeySym>{keysym}, hex);
}

// Releases run backwards: Shift_L, Tab goes up as Tab, Shift_L, so the modifier covers the whole
// stroke.
void SendKeys(Display* display, const std::vector<KeyCode>& codes, bool press) {
  if (press) {
    for (KeyCode code : codes) XTestFakeKeyEvent(display, code, True, CurrentTime);
  } else {
    for (auto it = codes.rbegin(); it != codes.rend(); ++it) XTestFakeKeyEvent(display, *it, False, CurrentTime);
  }
  Settle(display);
}

}  // namespace

void MovePointer(Display* display, int x, int y) {
  XTestFakeMotionEvent(display, DefaultScreen(display), x, y, CurrentTime);
  Settle(display);
}

// The query waits for the server's reply, so it needs no Settle.
Point PointerPosition(Display* display) {
  Window root = None, child = None;
  int rootX = 0, rootY = 0, winX = 0, winY = 0;
  unsigned mask = 0;
  XQueryPointer(display, DefaultRootWindow(display), &root, &child, &rootX, &rootY, &winX, &winY, &mask);
  return {rootX, rootY};
}

void PressButton(Display* display, Button button) {
  XTestFakeButtonEvent(display, static_cast<unsigned>(button), True, CurrentTime);
  Settle(display);
}

void ReleaseButton(Display* display, Button button) {
  XTestFakeButtonEvent(display, static_cast<unsigned>(button), False, CurrentTime);
  Settle(display);
}

void Click(Display* display, int x, int y, Button button) {
  MovePointer(display, x, y);
  PressButton(display, button);
  ReleaseButton(display, button);
}

void DoubleClick(Display* display, int x, int y, Button button) {
  Click(display, x, y, button);
  PressButton(display, button);
  ReleaseButton(display, button);
}

void Drag(Display* display, Point from, Point to, Button button, int steps,
          std::chrono::milliseconds stepDelay) {
  // With no steps the loop would not run and the button would be released at `from`.
  if (steps < 1) steps = 1;
  MovePointer(display, from);
  PressButton(display, button);
  std::this_thread::sleep_for(stepDelay);
  for (int i = 1; i <= steps; ++i) {
    // Multiplying before dividing keeps the fraction: from 10 to 25 in 10 steps, step 1 gives 11
    // and step 10 lands exactly on 25.
    MovePointer(display, from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps);
    std::this_thread::sleep_for(stepDelay);
  }
  ReleaseButton(display, button);
}

bool PressKey(Display* display, std::string_view key) {
  const auto codes = KeycodesFor(display, key);
  SendKeys(display, codes, true);
  return !codes.empty();
}

bool ReleaseKey(Display* display, std::string_view key) {
  const auto codes = KeycodesFor(display, key);
  SendKeys(display, codes, false);
  return !codes.empty();
}

// A failed press skips the release, so an unknown key is reported once.
bool TapKey(Display* display, std::string_view key) { return PressKey(display, key) && ReleaseKey(display, key); }

bool PressKeysym(Display* display, unsigned long keysym) {
  const auto codes = KeycodesFor(display, keysym);
  SendKeys(display, codes, true);
  return !codes.empty();
}

bool ReleaseKeysym(Display* display, unsigned long keysym) {
  const auto codes = KeycodesFor(display, keysym);
  SendKeys(display, codes, false);
  return !codes.empty();
}

bool TapKeysym(Display* display, unsigned long keysym) {
  return PressKeysym(display, keysym) && ReleaseKeysym(display, keysym);
}

}  // namespace x11test
