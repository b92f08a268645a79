// The handlers that the window definitions bind by name.
#include "clock/handlers.h"
#include "clock/program.h"

namespace skinclock {

// The names must match the strings in the window definitions' bindings. The slot in an entry tells
// the handler's form: first no arguments, then the object id, then the object id with the pressed
// object.
std::span<const platform::form::HandlerEntry> HandlerTable() {
  using platform::form::HandlerEntry;
  // Static, because the returned span points into this array.
  static const HandlerEntry handlers[] = {
      {"OnMainWindowCreated", OnMainWindowCreated},
      {"UpdateHands", nullptr, UpdateHands},
      {"OnFaceRightButtonUp", nullptr, OnFaceRightButtonUp},
      {"OnMenuSetSkin", OnMenuSetSkin},
      {"OnMenuHourlyChime", OnMenuHourlyChime},
      {"OnMenuExit", OnMenuExit},
      {"OnSkinListCreated", OnSkinListCreated},
      {"OnSkinListDoubleClick", OnSkinListDoubleClick},
      {"OnOkBoxLeftButtonDown", nullptr, OnOkBoxLeftButtonDown},
      {"OnOkButtonReleased", nullptr, nullptr, OnOkButtonReleased},
      {"OnOkBoxEnterObject", nullptr, nullptr, OnOkBoxEnterObject},
      {"OnOkBoxLeaveObject", nullptr, nullptr, OnOkBoxLeaveObject},
  };
  return handlers;
}

}  // namespace skinclock
