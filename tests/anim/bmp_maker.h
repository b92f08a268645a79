// 24-bit BMP files for tests and benchmarks: a picture of any size, as a
// skin's BMP hand would be, without a palette limit.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

namespace anim_test {

// `rgb(x, y)` gives the 0x00RRGGBB of each pixel.
std::vector<std::uint8_t> MakeBmp(int width, int height, const std::function<std::uint32_t(int, int)>& rgb);

}  // namespace anim_test
