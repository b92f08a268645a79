// The skin chooser "皮肤列表": lists the skin directories, and applies and
// saves the one the user picks.
#include "assets/embedded_assets.h"
#include "clock/globals.h"
#include "clock/handlers.h"
#include "clock/literals.h"
#include "forms/form_ids.h"

namespace skinclock {

using namespace platform;
using namespace forms;

void OnMenuSetSkin() { LoadWindow(SkinListWindow, true); }

void OnSkinListCreated() {
  OkButtonId = CreateObject(OkBox, OkTemplate, 0, 0, true);
  OkButton->Init(OkBox, assets::OkNormalGif(), assets::OkPressedGif(), assets::OkHoverGif(), OkButtonId);

  FindHandle handle;
  Text pattern = Join({ProgramDir, kSkinsPattern});
  Text name = FindFile(pattern, kAttributeDirectory, 0, handle);
  pattern = Text();
  while (name.size() > 0) {
    if (CompareText(name, kCurrentDir) != 0 && CompareText(name, kParentDir) != 0) {
      ListAddItem(SkinList, name);
      if (CompareText(SkinName, name) == 0) WriteUnitProperty(SkinList, CurrentSelection, ListCount(SkinList) - 1);
    }
    name = FindFile({}, kAttributeDirectory, 0, handle);
  }
  CloseFind(handle);
}

void OnOkBoxLeftButtonDown(int objectId) { OkButton->OnPress(objectId); }
void OnOkBoxEnterObject(int objectId, int pressedObject) { OkButton->OnEnter(objectId, pressedObject); }
void OnOkBoxLeaveObject(int objectId, int pressedObject) { OkButton->OnLeave(objectId, pressedObject); }

void OnOkButtonReleased(int objectId, int pressedObject) {
  OkButton->OnRelease(objectId);
  if (pressedObject <= 0) return;
  int selection = ReadUnitProperty(SkinList, CurrentSelection);
  // With no entry selected there is nothing to apply: the chooser stays
  // open, the settings and the clock stay as they are.
  if (selection < 0) return;
  Text chosen = ListItemText(SkinList, selection);
  SkinName = std::move(chosen);
  SaveSettings();
  LoadSkin(FaceBox, HourHandId, MinuteHandId, SecondHandId);
  DestroyUnit(SkinListWindow);
}

void OnSkinListDoubleClick() { OnOkButtonReleased(OkButtonId, OkButtonId); }

}  // namespace skinclock
