/*
 * Joins the picture arrays linked into the program to the accessors that the rest of the code
 * calls. Each call pairs an array's address with its separately linked byte count, so nothing is
 * opened, decoded or copied here.
 */
#include "assets/embedded_assets.h"

#include <cstddef>

// The arrays come from sources generated at build time (embed_file.cmake),
// one per file; see CMakeLists.txt for the list.
namespace assets::data {
// The bound is left open, so sizeof cannot give the length and each array needs its own size
// constant. The extern matters because a const at namespace scope is otherwise private to its
// source file.
extern const unsigned char face_gif[];
extern const std::size_t face_gif_size;
extern const unsigned char hour_hand_gif[];
extern const std::size_t hour_hand_gif_size;
extern const unsigned char minute_hand_gif[];
extern const std::size_t minute_hand_gif_size;
extern const unsigned char second_hand_gif[];
extern const std::size_t second_hand_gif_size;
extern const unsigned char chime_gif[];
extern const std::size_t chime_gif_size;
extern const unsigned char ok_normal_gif[];
extern const std::size_t ok_normal_gif_size;
extern const unsigned char ok_pressed_gif[];
extern const std::size_t ok_pressed_gif_size;
extern const unsigned char ok_hover_gif[];
extern const std::size_t ok_hover_gif_size;
extern const unsigned char icon_16_png[];
extern const std::size_t icon_16_png_size;
extern const unsigned char icon_32_png[];
extern const std::size_t icon_32_png_size;
extern const unsigned char icon_48_png[];
extern const std::size_t icon_48_png_size;
extern const unsigned char icon_64_png[];
extern const std::size_t icon_64_png_size;
extern const unsigned char icon_128_png[];
extern const std::size_t icon_128_png_size;
}  // namespace assets::data

namespace assets {

// Pointer and count must belong to the same picture: a mismatched pair still compiles, but the
// view would then stop short or run past the array.
Bytes FaceGif() { return {data::face_gif, data::face_gif_size}; }
Bytes HourHandGif() { return {data::hour_hand_gif, data::hour_hand_gif_size}; }
Bytes MinuteHandGif() { return {data::minute_hand_gif, data::minute_hand_gif_size}; }
Bytes SecondHandGif() { return {data::second_hand_gif, data::second_hand_gif_size}; }
Bytes ChimeGif() { return {data::chime_gif, data::chime_gif_size}; }
Bytes OkNormalGif() { return {data::ok_normal_gif, data::ok_normal_gif_size}; }
Bytes OkPressedGif() { return {data::ok_pressed_gif, data::ok_pressed_gif_size}; }
Bytes OkHoverGif() { return {data::ok_hover_gif, data::ok_hover_gif_size}; }

std::span<const IconImage> ProgramIconPngs() {
  // Static because the returned span only refers to this array; a plain local would leave it
  // dangling. Nothing sorts the rows, so their order here is the order callers get.
  static const IconImage icons[] = {
      {16, {data::icon_16_png, data::icon_16_png_size}},
      {32, {data::icon_32_png, data::icon_32_png_size}},
      {48, {data::icon_48_png, data::icon_48_png_size}},
      {64, {data::icon_64_png, data::icon_64_png_size}},
      {128, {data::icon_128_png, data::icon_128_png_size}},
  };
  // The span takes its length from the array, five rows giving size() == 5, so an added row needs
  // no count changed.
  return icons;
}

}  // namespace assets
