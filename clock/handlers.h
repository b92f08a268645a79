// The clock's start routine, event handlers and subroutines.
#pragma once
#include <cstdint>

#include "platform/platform.h"

namespace skinclock {

// Start and end of the program.
void InitGlobals();
void CleanupGlobals();

// The main window.
void OnMainWindowCreated();

// Settings.
void LoadSettings();
void SaveSettings();

// Skins.
void LoadSkin(platform::UnitRef box, const platform::ObjectId& hourHand,
              const platform::ObjectId& minuteHand, const platform::ObjectId& secondHand);

// The hands and the hourly chime; also the handler of "自动旋转停止".
void UpdateHands(int objectId);
// After a start without a second-hand picture no rotation runs; once a skin
// gives the hand a picture this starts the cycle again.
void RestartStoppedHands();

// The face's mouse and the popup menu.
void OnFaceRightButtonUp(int objectId);
void OnMenuHourlyChime();
void OnMenuExit();

// The skin chooser.
void OnMenuSetSkin();
void OnSkinListCreated();
void OnOkBoxLeftButtonDown(int objectId);
void OnOkBoxEnterObject(int objectId, int pressedObject);
void OnOkBoxLeaveObject(int objectId, int pressedObject);
void OnOkButtonReleased(int objectId, int pressedObject);
void OnSkinListDoubleClick();

}  // namespace skinclock
