// JPEG pictures written by libjpeg for tests and benchmarks.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

namespace test_support {

// A baseline (or progressive) RGB JPEG at quality 90 whose row y is filled
// by fillRow(y, row): width * 3 bytes, R G B.
std::vector<std::uint8_t> MakeJpeg(unsigned width, unsigned height,
                                   const std::function<void(unsigned y, std::uint8_t* row)>& fillRow,
                                   bool progressive = false);

}  // namespace test_support
