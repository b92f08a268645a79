// Placeholder until the decoders land: nothing is a picture yet.
#include "platform/picture/picture.h"

namespace platform::picture {
Format Recognise(ByteView) { return Format::None; }
std::optional<Picture> DecodeFace(ByteView) { return std::nullopt; }
std::optional<Picture> DecodeObjectPicture(ByteView) { return std::nullopt; }
}  // namespace platform::picture
