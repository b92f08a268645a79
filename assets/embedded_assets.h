// The pictures the program carries inside itself, as read-only data.
//
// Each accessor gives a view of one whole file, byte for byte as it lies in
// assets/; the views stay valid for the whole run and point into the
// executable's constant data, so they are never to be freed or written.
// std::span<const std::uint8_t> is platform::ByteView.
#pragma once
#include <cstdint>
#include <span>

namespace assets {

using Bytes = std::span<const std::uint8_t>;

// The main window's design-time pictures: the face (GIF89a, 300 x 300) and
// the three hands pointing at twelve (GIF89a, 300 x 300, white ground).
Bytes FaceGif();
Bytes HourHandGif();
Bytes MinuteHandGif();
Bytes SecondHandGif();

// The hourly chime: GIF89a, 192 x 110, 26 frames of 250 ms, white ground.
Bytes ChimeGif();

// The skin chooser's OK button: GIF87a, 65 x 24. The normal look keys its
// four corner pixels out through the file's transparent colour.
Bytes OkNormalGif();
Bytes OkPressedGif();
Bytes OkHoverGif();

// The program's icon, a smiling green apple, as RGBA PNGs.
struct IconImage {
  int size = 0;  // width and height in pixels
  Bytes png;
};
std::span<const IconImage> ProgramIconPngs();  // 16, 32, 48, 64, 128: smallest first

}  // namespace assets
