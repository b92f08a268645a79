// Loading the skin that SkinName names: the face, the window's outline and
// the three hands.
#include "clock/globals.h"
#include "clock/handlers.h"
#include "clock/literals.h"
#include "forms/form_ids.h"

namespace skinclock {

using namespace platform;

namespace {

// White is the transparent colour of every skin picture.
constexpr Colour kSkinTransparent = 0xFFFFFF;

Text SkinFilePath(std::string_view file) { return Join({ProgramDir, kSkinsDir, SkinName, file}); }

void LoadHand(UnitRef box, std::string_view file, const ObjectId& hand) {
  Text path = SkinFilePath(file);
  PictureBytes bytes = ReadFileBytes(path);
  path = Text();
  SetObjectPicture(box, hand, bytes, kSkinTransparent);
}

}  // namespace

void LoadSkin(UnitRef box, const ObjectId& hourHand, const ObjectId& minuteHand, const ObjectId& secondHand) {
  Text facePath = SkinFilePath(kFaceFile);
  PictureBytes face = ReadFileBytes(facePath);
  facePath = Text();
  WriteUnitProperty(box, BackgroundPicture, face);
  face = PictureBytes();
  // The outline comes from the very bytes the box now shows.
  PictureBytes shape = ReadUnitProperty(box, BackgroundPicture);
  SetWindowShape(forms::MainWindow, shape, kSkinTransparent);
  shape = PictureBytes();
  LoadHand(box, kHourHandFile, hourHand);
  LoadHand(box, kMinuteHandFile, minuteHand);
  // While the hands stand still since the start, the second hand has never
  // had a picture, only a stored angle. A new picture keeps the object's
  // top-left corner, so one given at that angle would turn off the pivot;
  // at 0 degrees it lies where the hand was made, about the face's centre.
  if (HandCycleStopped) SetObjectAngle(box, secondHand, 0);
  LoadHand(box, kSecondHandFile, secondHand);
  // A clock started without a second-hand picture has stood still since;
  // a skin that brings one starts the hands again.
  RestartStoppedHands();
}

}  // namespace skinclock
