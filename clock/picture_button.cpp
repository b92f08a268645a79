/*
 * Puts one of three pictures on the object that a mouse event names. Init has to come before the
 * mouse events, since it copies the pictures and sets the box that Show draws into; Destroy
 * empties the pictures but leaves the box set.
 */
#include "clock/picture_button.h"

namespace skinclock {

using namespace platform;

void PictureButton::Destroy() {
  NormalPicture = PictureBytes();
  PressedPicture = PictureBytes();
  HoverPicture = PictureBytes();
}

void PictureButton::Init(UnitRef box, ByteView normal, ByteView pressed, ByteView hover, ObjectId objectId) {
  Box = box;
  // Each copy is made before the old picture goes.
  NormalPicture = PictureBytes::Copy(normal);
  PressedPicture = PictureBytes::Copy(pressed);
  HoverPicture = PictureBytes::Copy(hover);
  // The pictures are already stored here, so a missing object only skips the first drawing.
  if (!ObjectExists(Box, objectId)) return;
  Show(NormalPicture, objectId);
}

void PictureButton::Show(const PictureBytes& picture, std::int32_t objectId) {
  // No transparent colour: the pictures carry their own transparency.
  SetObjectPicture(Box, objectId, picture);
}

void PictureButton::OnPress(std::int32_t objectId) {
  if (objectId > 0) Show(PressedPicture, objectId);
}

void PictureButton::OnRelease(std::int32_t objectId) {
  if (objectId > 0) Show(NormalPicture, objectId);
}

void PictureButton::OnEnter(std::int32_t objectId, std::int32_t pressedObject) {
  // While an object is held down it gets the pressed picture, even if the pointer entered a
  // different one.
  if (pressedObject > 0)
    Show(PressedPicture, pressedObject);
  else
    Show(HoverPicture, objectId);
}

void PictureButton::OnLeave(std::int32_t objectId, std::int32_t) { Show(NormalPicture, objectId); }

}  // namespace skinclock
