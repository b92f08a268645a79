#include "platform/qt/x11_hints.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWidget>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace platform::qt {
namespace {

xcb_connection_t* Connection() {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
  auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->connection() : nullptr;
}

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
  xcb_intern_atom_reply_t* r =
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(strlen(name)), name), nullptr);
  xcb_atom_t a = r ? r->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
  free(r);
  return a;
}

xcb_window_t NativeWindow(QWidget* window) { return static_cast<xcb_window_t>(window->winId()); }

void ReplaceAtoms(xcb_connection_t* c, xcb_window_t w, const char* property, const std::vector<xcb_atom_t>& atoms) {
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, Atom(c, property), XCB_ATOM_ATOM, 32,
                      static_cast<uint32_t>(atoms.size()), atoms.data());
}

// _NET_WM_STATE with the given states added to those already set: Qt merges
// its own (the modal state) into the property when it maps the window.
void AddStates(xcb_connection_t* c, xcb_window_t w, std::initializer_list<const char*> names) {
  const xcb_atom_t property = Atom(c, "_NET_WM_STATE");
  std::vector<xcb_atom_t> atoms;
  xcb_get_property_reply_t* r =
      xcb_get_property_reply(c, xcb_get_property(c, 0, w, property, XCB_ATOM_ATOM, 0, 64), nullptr);
  if (r && r->format == 32 && r->type == XCB_ATOM_ATOM) {
    const auto* data = static_cast<const xcb_atom_t*>(xcb_get_property_value(r));
    atoms.assign(data, data + xcb_get_property_value_length(r) / 4);
  }
  free(r);
  for (const char* name : names) {
    xcb_atom_t a = Atom(c, name);
    if (std::find(atoms.begin(), atoms.end(), a) == atoms.end()) atoms.push_back(a);
  }
  ReplaceAtoms(c, w, "_NET_WM_STATE", atoms);
}

// The Motif hints: which functions the window manager offers and which
// decorations it draws.
constexpr uint32_t kMotifFunctions = 1, kMotifDecorations = 2;
constexpr uint32_t kMotifFunctionMove = 4, kMotifFunctionClose = 32;
constexpr uint32_t kMotifDecorBorder = 2, kMotifDecorTitle = 8;

}  // namespace

void ClearNetWmName(QWidget* window) {
  xcb_connection_t* c = Connection();
  if (!c) return;
  xcb_atom_t netWmName = Atom(c, "_NET_WM_NAME");
  xcb_atom_t utf8 = Atom(c, "UTF8_STRING");
  if (netWmName == XCB_ATOM_NONE || utf8 == XCB_ATOM_NONE) return;
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, NativeWindow(window), netWmName, utf8, 8, 0, "");
  xcb_flush(c);
}

void DescribeToolFrame(QWidget* window) {
  xcb_connection_t* c = Connection();
  if (!c) return;
  const xcb_window_t w = NativeWindow(window);
  // Qt names a tool window a utility window, and a window manager may offer
  // to minimise one of those (openbox does, with no task-bar button to bring
  // it back). A toolbar torn off its main window is never minimised or
  // maximised by itself; the utility type follows for managers that know no
  // toolbars.
  ReplaceAtoms(c, w, "_NET_WM_WINDOW_TYPE",
               {Atom(c, "_NET_WM_WINDOW_TYPE_TOOLBAR"), Atom(c, "_NET_WM_WINDOW_TYPE_UTILITY")});
  // Moved and closed, nothing else; a border and a title, no window-menu
  // button (the place where managers draw the icon).
  const std::array<uint32_t, 5> motif{kMotifFunctions | kMotifDecorations, kMotifFunctionMove | kMotifFunctionClose,
                                      kMotifDecorBorder | kMotifDecorTitle, 0, 0};
  const xcb_atom_t motifAtom = Atom(c, "_MOTIF_WM_HINTS");
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, motifAtom, motifAtom, 32, motif.size(), motif.data());
  AddStates(c, w, {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"});
  xcb_flush(c);
}

}  // namespace platform::qt
