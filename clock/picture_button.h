// A button made of the objects of one animation box and three pictures:
// normal, pressed and hover. It keeps no object id: each operation acts on
// the object its mouse event names.
#pragma once
#include <cstdint>

#include "platform/platform.h"

namespace skinclock {

class PictureButton {
 public:
  void Destroy();
  void Init(platform::UnitRef box, platform::ByteView normal, platform::ByteView pressed,
            platform::ByteView hover, platform::ObjectId objectId);
  void OnPress(std::int32_t objectId);
  void OnRelease(std::int32_t objectId);
  void OnEnter(std::int32_t objectId, std::int32_t pressedObject);
  void OnLeave(std::int32_t objectId, std::int32_t pressedObject);

  // For tests.
  const platform::PictureBytes& normalPicture() const { return NormalPicture; }

 private:
  void Show(const platform::PictureBytes& picture, std::int32_t objectId);

  platform::PictureBytes NormalPicture;
  platform::PictureBytes PressedPicture;
  platform::PictureBytes HoverPicture;
  platform::UnitRef Box{};
};

}  // namespace skinclock
