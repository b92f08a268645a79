// The colours the picture tests expect, as decoded pixels (0xAARRGGBB).
#pragma once
#include <cstdint>

namespace platform::picture::test_support {

inline constexpr std::uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF;
inline constexpr std::uint32_t kWhite = 0xFFFFFFFF, kBlack = 0xFF000000;
inline constexpr std::uint32_t kUncovered = 0x00FFFFFF;  // canvas nothing has covered

}  // namespace platform::picture::test_support
