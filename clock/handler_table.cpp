// The handlers that the window definitions bind by name.
#include "clock/handlers.h"
#include "platform/window_definition.h"

namespace platform::form {

std::span<const HandlerEntry> ProgramHandlers() {
  using namespace skinclock;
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

}  // namespace platform::form
