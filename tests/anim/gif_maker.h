// Small GIFs for the tests, written with giflib's encoder, so the tests go
// through the real decoder.
#pragma once
#include <cstdint>
#include <vector>

namespace anim_test {

// A pixel that the GIF itself marks transparent (its RGB in the file is kClearRgb).
inline constexpr std::uint32_t kClear = 0xFF000000u;
inline constexpr std::uint32_t kClearRgb = 0x123456;

struct TestFrame {
  std::vector<std::uint32_t> rgb;  // 0x00RRGGBB, or kClear; width * height
  int delayMs = 0;                 // written in hundredths of a second
};

// At most 255 distinct colours over all frames.
std::vector<std::uint8_t> MakeGif(int width, int height, const std::vector<TestFrame>& frames);
inline std::vector<std::uint8_t> MakeGif(int width, int height, const std::vector<std::uint32_t>& rgb) {
  return MakeGif(width, height, std::vector<TestFrame>{{rgb, 0}});
}

// A width x height picture of one colour with a filled rectangle of another.
std::vector<std::uint32_t> Filled(int width, int height, std::uint32_t ground, int left, int top, int right,
                                  int bottom, std::uint32_t colour);

}  // namespace anim_test
